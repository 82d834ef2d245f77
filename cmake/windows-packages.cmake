# The two Windows packages, each of stripped programs:
#   velmora-VERSION-win64.zip: portable, one top folder velmora-VERSION-win64/
#     with velmora.exe, velmora-cli.exe and doc/ (the readme and the licence
#     kept out of the folder velmora first lists, where a .txt file would
#     show as a subtitle);
#   velmora-VERSION-win64-setup.exe: the setup program with its Russian
#     pages and uninstaller, made by makensis (NSIS; wixl makes no dialogs);
#   velmora-VERSION-win64.msi: the same for silent installs (msiexec /qn),
#     made by wixl (Debian's msitools).
# The two installers are meant for a packaged build (VELMORA_PACKAGED),
# since Program Files is no place for the history.
set(VELMORA_PACKAGE_NAME velmora-${VELMORA_VERSION}-win64)
set(VELMORA_ZIP ${CMAKE_BINARY_DIR}/${VELMORA_PACKAGE_NAME}.zip)
set(VELMORA_MSI ${CMAKE_BINARY_DIR}/${VELMORA_PACKAGE_NAME}.msi)
set(VELMORA_SETUP ${CMAKE_BINARY_DIR}/${VELMORA_PACKAGE_NAME}-setup.exe)
set(stripped ${CMAKE_BINARY_DIR}/stripped)
set(readme ${CMAKE_BINARY_DIR}/res/readme.txt)
set(licence ${CMAKE_BINARY_DIR}/res/license.txt)
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "no strip for the Windows programs")
endif()

add_custom_command(OUTPUT ${stripped}/velmora.exe ${stripped}/velmora-cli.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stripped}
  COMMAND ${CMAKE_STRIP} --strip-all -o ${stripped}/velmora.exe $<TARGET_FILE:velmora>
  COMMAND ${CMAKE_STRIP} --strip-all -o ${stripped}/velmora-cli.exe $<TARGET_FILE:velmora-cli>
  DEPENDS velmora velmora-cli
  COMMENT "Stripping the Windows programs" VERBATIM)

set(zipdir ${CMAKE_BINARY_DIR}/zip)
set(top ${zipdir}/${VELMORA_PACKAGE_NAME})
add_custom_command(OUTPUT ${VELMORA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zipdir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${top}/doc
  COMMAND ${CMAKE_COMMAND} -E copy ${stripped}/velmora.exe ${stripped}/velmora-cli.exe ${top}
  COMMAND ${CMAKE_COMMAND} -E copy ${readme} ${licence} ${top}/doc
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VELMORA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zipdir}
          ${CMAKE_COMMAND} -E tar cf ${VELMORA_ZIP} --format=zip ${VELMORA_PACKAGE_NAME}
  DEPENDS ${stripped}/velmora.exe ${stripped}/velmora-cli.exe ${readme} ${licence}
  COMMENT "Packing ${VELMORA_ZIP}" VERBATIM)
add_custom_target(zip ALL DEPENDS ${VELMORA_ZIP})

find_program(VELMORA_WIXL wixl)
find_program(VELMORA_MSIBUILD msibuild)
if(VELMORA_WIXL AND VELMORA_MSIBUILD)
  # wixl finds its files by paths relative to where it runs.
  file(RELATIVE_PATH msi_velmora ${CMAKE_BINARY_DIR} ${stripped}/velmora.exe)
  file(RELATIVE_PATH msi_cli ${CMAKE_BINARY_DIR} ${stripped}/velmora-cli.exe)
  file(RELATIVE_PATH msi_readme ${CMAKE_BINARY_DIR} ${readme})
  file(RELATIVE_PATH msi_license ${CMAKE_BINARY_DIR} ${licence})
  set(VELMORA_ICO res/velmora.ico)
  configure_file(${PROJECT_SOURCE_DIR}/res/velmora.wxs.in ${CMAKE_BINARY_DIR}/velmora.wxs @ONLY)
  # The database's code page, 1251, set before any Russian text goes in.
  file(WRITE ${CMAKE_BINARY_DIR}/_ForceCodepage.idt "\n\n1251\t_ForceCodepage\n")
  add_custom_command(OUTPUT ${VELMORA_MSI}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${VELMORA_MSI}
    COMMAND ${VELMORA_WIXL} --arch x64 -o ${VELMORA_MSI} velmora.wxs
    COMMAND ${VELMORA_MSIBUILD} ${VELMORA_MSI} -i _ForceCodepage.idt
    COMMAND ${VELMORA_MSIBUILD} ${VELMORA_MSI}
            -q "UPDATE `Property` SET `Value`='Велмора' WHERE `Property`='ProductName'"
    COMMAND ${VELMORA_MSIBUILD} ${VELMORA_MSI}
            -q "UPDATE `Shortcut` SET `Name`='VELMORA|Велмора', `Target`='[#velmora.exe]', `Description`='Имена файлов субтитров в лад с фильмами' WHERE `Shortcut`='menu'"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${CMAKE_BINARY_DIR}/velmora.wxs ${stripped}/velmora.exe ${stripped}/velmora-cli.exe ${readme}
            ${licence} velmora_icon
    COMMENT "Making ${VELMORA_MSI}" VERBATIM)
  # Not part of every build: scripts/release.sh makes it from a packaged one.
  add_custom_target(msi DEPENDS ${VELMORA_MSI})
endif()

find_program(VELMORA_MAKENSIS makensis)
if(VELMORA_MAKENSIS)
  set(VELMORA_STRIPPED ${stripped})
  set(VELMORA_README ${readme})
  set(VELMORA_LICENCE ${licence})
  set(VELMORA_ICO ${CMAKE_BINARY_DIR}/res/velmora.ico)
  configure_file(${PROJECT_SOURCE_DIR}/res/velmora.nsi.in ${CMAKE_BINARY_DIR}/velmora.nsi @ONLY)
  add_custom_command(OUTPUT ${VELMORA_SETUP}
    COMMAND ${VELMORA_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CMAKE_BINARY_DIR}/velmora.nsi
    DEPENDS ${CMAKE_BINARY_DIR}/velmora.nsi ${stripped}/velmora.exe ${stripped}/velmora-cli.exe ${readme}
            ${licence} velmora_icon
    COMMENT "Making ${VELMORA_SETUP}" VERBATIM)
  # Not part of every build, as the MSI.
  add_custom_target(setup DEPENDS ${VELMORA_SETUP})
endif()
