# `cpack -G DEB` in a build folder makes the Debian package: the component "Runtime" only
# (see Install.cmake), installed under /usr.
set(CPACK_PACKAGE_NAME orlamo)
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the voice content of a voice-output module")
set(CPACK_PACKAGE_DESCRIPTION
    "Orlamo collects mono wave files into a voice library, sorts them into bins,
picks a numbered selection of 245 slots (a playlist) and compiles it into the
work file a voice-output module loads. The package holds the editor, orlamo,
and the headless tool orlamo-cli for build pipelines.")
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Runtime;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision makes the package version 1.0.0-1: the program's own version is the
# upstream part, and the package's history goes in changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(ORLAMO_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(ORLAMO_DEB_MAINTAINER "Orlamo developers <orlamo@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORLAMO_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (from dpkg-dev) reads the libraries the programs link and names their packages;
# without it the Qt 6 runtime is named by hand. libqt6svg6 is named either way: the window draws
# its SVG icons through Qt's SVG plugins, which are loaded at run time and never linked.
# Spoken placeholders cannot be made without espeak-ng's voice data, read at run time: named here
# in its own right, not only through libespeak-ng1.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, espeak-ng-data")
# Play Wave on a bin row hands the wave to xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
find_program(ORLAMO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORLAMO_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
           ", libqt6widgets6, libqt6gui6, libqt6core6, libqt6multimedia6, libsndfile1,"
           " libsamplerate0, libebur128-1, libespeak-ng1, libstdc++6,"
           " libc6")
endif()

# What Debian asks of every package beside its programs: the copyright and the package's
# changelog, gzipped without name or time so the same text gives the same bytes.
set(ORLAMO_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orlamo)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${ORLAMO_PACKAGE_DOC_DIR}
        COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME orlamo COMPONENT Runtime)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.Debian.in
               ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
if(ORLAMO_GZIP)
    execute_process(COMMAND ${ORLAMO_GZIP} -9 -n -f -k ${PROJECT_BINARY_DIR}/debian/changelog.Debian
                    COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
            DESTINATION ${ORLAMO_PACKAGE_DOC_DIR} COMPONENT Runtime)
endif()

include(CPack)
