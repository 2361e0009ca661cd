# What `cmake --install` puts in place: the two programs, the menu entry, the icon in the hicolor
# theme, the file types and the manual pages. Every rule belongs to the component "Runtime", the
# one the .deb packs, so libraries, tests and benchmarks never reach an installation.
include(GNUInstallDirs)
set(ORLAMO_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

install(TARGETS orlamo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)

if(TARGET orlamo)
    install(TARGETS orlamo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    install(FILES ${ORLAMO_DATA_DIR}/orlamo.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
    install(DIRECTORY ${ORLAMO_DATA_DIR}/icons/hicolor
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT Runtime FILES_MATCHING PATTERN "*.png")
    install(FILES ${ORLAMO_DATA_DIR}/icons/orlamo.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
endif()

# The file types are worth declaring even without the editor: file managers then name them.
install(FILES ${ORLAMO_DATA_DIR}/orlamo-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME orlamo.xml COMPONENT Runtime)

# The manual pages carry the project's version and are installed gzipped, as man reads them and
# as Debian wants them.
find_program(ORLAMO_GZIP gzip)
function(orlamo_install_manual page)
    set(configured ${PROJECT_BINARY_DIR}/docs/${page})
    configure_file(${PROJECT_SOURCE_DIR}/docs/${page} ${configured} @ONLY)
    if(ORLAMO_GZIP)
        # -n keeps the name and time out of the file: the same page gives the same bytes.
        execute_process(COMMAND ${ORLAMO_GZIP} -9 -n -f -k ${configured} COMMAND_ERROR_IS_FATAL ANY)
        set(configured ${configured}.gz)
    endif()
    install(FILES ${configured} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
endfunction()
orlamo_install_manual(orlamo-cli.1)
if(TARGET orlamo)
    orlamo_install_manual(orlamo.1)
endif()
