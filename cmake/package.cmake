# The Debian package velmora_VERSION_ARCH.deb, made by CPack's DEB generator
# from the install rules (scripts/package.sh builds and packs, with
# VELMORA_PACKAGED on). The run-time dependencies are read off the binaries
# by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${VELMORA_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename subtitle files to match their films")
set(CPACK_PACKAGE_DESCRIPTION
  "velmora brings the names of subtitle files into line with the video files\n"
  "they belong to, one folder at a time. Two lists side by side show the\n"
  "films and the subtitle files of the folder that do not pair up yet by\n"
  "name. A selected pair, or all pairs in order, are renamed so that the\n"
  "subtitle file takes the film's name, or the film the subtitle's. A\n"
  "rename never replaces an existing file.\n"
  "\n"
  "velmora-cli does the same from a terminal, with plans and JSON output\n"
  "for scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without it Qt's own buttons and the folder picker speak English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Stripped as Debian strips, after the install into the staging folder and
# before dpkg-shlibdeps reads the binaries.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-strip.cmake)
set(CPACK_VELMORA_STRIP ${CMAKE_STRIP})
set(CPACK_THREADS 1)
# Folders as Debian has them, whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

# Its tests (tests/package), run on the package once it is made:
#   scripts/package.sh -DVELMORA_PACKAGE_TESTS=ON && ctest --test-dir build-deb
option(VELMORA_PACKAGE_TESTS "Test the Debian package that cpack makes in this build" OFF)
if(VELMORA_PACKAGE_TESTS)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE VELMORA_DEB_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(VELMORA_DEB ${CMAKE_BINARY_DIR}/velmora_${CPACK_PACKAGE_VERSION}_${VELMORA_DEB_ARCH}.deb)
  enable_testing()
  add_subdirectory(tests/package)
endif()
