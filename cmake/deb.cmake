# The Debian package of the console (scripts/make-deb.sh), named as Debian
# names packages, and its test.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE VX318_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(VX318_DEB ${CMAKE_BINARY_DIR}/dist/vx318cli_${PROJECT_VERSION}_${VX318_DEB_ARCH}.deb)
set(deb_sources ${CMAKE_SOURCE_DIR}/scripts/make-deb.sh ${CMAKE_SOURCE_DIR}/docs/vx318cli.1
    ${CMAKE_SOURCE_DIR}/installer/debian/control.in ${CMAKE_SOURCE_DIR}/installer/debian/changelog.in
    ${CMAKE_SOURCE_DIR}/installer/debian/copyright ${CMAKE_SOURCE_DIR}/installer/debian/lintian-overrides
    ${CMAKE_SOURCE_DIR}/installer/debian/vx318cli.bash-completion)
add_custom_command(
  OUTPUT ${VX318_DEB}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-deb.sh ${PROJECT_VERSION} $<TARGET_FILE:vx318cli> ${VX318_DEB}
  DEPENDS vx318cli ${deb_sources}
  COMMENT "Building vx318cli_${PROJECT_VERSION}_${VX318_DEB_ARCH}.deb"
  VERBATIM)
add_custom_target(package_deb ALL DEPENDS ${VX318_DEB})

if(BUILD_TESTING)
  add_subdirectory(tests/deb)
endif()
