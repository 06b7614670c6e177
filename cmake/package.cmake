# The release files: a zip and a Windows Installer package, each with the
# program, the console program beside it, their resource module, a read-me
# and the licence. The test stand-ins (tgfilo.dll, the information module)
# never go in: on a user's machine they would shadow the maker's own. The
# programs are signed on the way in when a certificate is given
# (scripts/sign.sh).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(VX318_PACKAGE_ARCH win64)
  set(VX318_MSI_ARCH x64)
else()
  set(VX318_PACKAGE_ARCH win32)
  set(VX318_MSI_ARCH x86)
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
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/sign.sh ${stage}/vx318ut.exe ${stage}/vx318cli.exe ${stage}/vx318ut.dll
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/dist
          ${CMAKE_COMMAND} -E tar cf ${VX318_PACKAGE_ZIP} --format=zip ${VX318_PACKAGE_NAME}
  DEPENDS vx318ut vx318cli vx318ut_resources ${CMAKE_SOURCE_DIR}/docs/windows-readme.txt ${CMAKE_SOURCE_DIR}/LICENSE
          ${CMAKE_SOURCE_DIR}/scripts/sign.sh
  COMMENT "Packing ${VX318_PACKAGE_NAME}.zip"
  VERBATIM)
add_custom_target(package_zip ALL DEPENDS ${VX318_PACKAGE_ZIP})

set(VX318_PACKAGE_MSI ${CMAKE_BINARY_DIR}/dist/vx318ut-${PROJECT_VERSION}-${VX318_MSI_ARCH}.msi CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${VX318_PACKAGE_MSI}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-msi.sh ${VX318_MSI_ARCH} ${PROJECT_VERSION} ${VX318_PACKAGE_MSI}
          $<TARGET_FILE:vx318ut> $<TARGET_FILE:vx318ut_resources> $<TARGET_FILE:vx318cli>
  DEPENDS vx318ut vx318cli vx318ut_resources
          ${CMAKE_SOURCE_DIR}/installer/vx318ut.wxs ${CMAKE_SOURCE_DIR}/scripts/make-msi.sh
          ${CMAKE_SOURCE_DIR}/scripts/sign.sh ${CMAKE_SOURCE_DIR}/docs/windows-readme.txt
          ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/resources/vx318ut.ico
  COMMENT "Building vx318ut-${PROJECT_VERSION}-${VX318_MSI_ARCH}.msi"
  VERBATIM)
add_custom_target(package_msi ALL DEPENDS ${VX318_PACKAGE_MSI})
