# The native build of the console for Linux and the like, with the host
# compiler: the portable layers from the same sources as on Windows, the
# POSIX glue under them, the simulated printer and the native tests.
add_compile_options(-Wall -Wextra)
# Debian's hardening, as its packages are built: checked buffers and stack,
# and an import table made read-only before the program runs.
add_compile_options(-D_FORTIFY_SOURCE=2 -fstack-protector-strong)
add_link_options(-Wl,-z,relro -Wl,-z,now)

# Everything of the product but its entry point, so that tests link the same code.
add_library(vx318core STATIC)
target_include_directories(vx318core PUBLIC ${CMAKE_SOURCE_DIR})
add_subdirectory(core)
add_subdirectory(session)
add_subdirectory(posix)

# JSON for the console program: Debian's header-only nlohmann-json3-dev.
find_path(NLOHMANN_JSON_DIR nlohmann/json.hpp)
if(NOT NLOHMANN_JSON_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found: apt-get install nlohmann-json3-dev")
endif()
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${NLOHMANN_JSON_DIR})

include(cmake/googletest.cmake)

add_subdirectory(console)

# The simulated printer, a native program in either build.
add_subdirectory(tools/vx318sim)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/native)
endif()

# The Debian package of the console, and its test.
include(cmake/deb.cmake)
