# Cross-builds Orlamo's core, orlamo-cli and the core tests for 64-bit Windows with Debian's
# MinGW-w64 (g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread needs). The
# programs are linked statically, so that they run without the compiler's DLLs beside them.
# Where Wine is installed, the tests run under it: a prefix of their own in the build folder,
# and Wine's own messages are kept quiet.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORLAMO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORLAMO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORLAMO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORLAMO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORLAMO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine package puts `wine` on the path, which starts wine64 for 64-bit programs.
find_program(ORLAMO_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ORLAMO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
        ${ORLAMO_WINE})
endif()
