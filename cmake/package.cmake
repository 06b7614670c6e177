# The release zip: the program, the console program beside it, their
# resource module, a read-me and the licence. The test stand-ins (tgfilo.dll, the information module) never go
# in: on a user's machine they would shadow the maker's own.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(VX318_PACKAGE_ARCH win64)
else()
  set(VX318_PACKAGE_ARCH win32)
endif()
set(VX318_PACKAGE_NAME vx318ut-${PROJECT_VERSION}-${VX318_PACKAGE_ARCH})
set(VX318_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/dist/${VX318_PACKAGE_NAME}.zip CACHE INTERNAL "")
set(stage ${CMAKE_BINARY_DIR}/dist/${VX318_PACKAGE_NAME})

add_custom_command(
  OUTPUT ${VX318_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${VX318_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vx318ut> $<TARGET_FILE:vx318cli> $<TARGET_FILE:vx318ut_resources> ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/windows-readme.txt ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/dist
          ${CMAKE_COMMAND} -E tar cf ${VX318_PACKAGE_ZIP} --format=zip ${VX318_PACKAGE_NAME}
  DEPENDS vx318ut vx318cli vx318ut_resources ${CMAKE_SOURCE_DIR}/docs/windows-readme.txt ${CMAKE_SOURCE_DIR}/LICENSE
  COMMENT "Packing ${VX318_PACKAGE_NAME}.zip"
  VERBATIM)
add_custom_target(package_zip ALL DEPENDS ${VX318_PACKAGE_ZIP})
