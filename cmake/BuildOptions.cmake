# The settings every target shares, carried by two interface targets: orlamo_options (language
# level, warnings, sanitizers) for every target, orlamo_qt_options on top of it for the Qt ones.
# The core links orlamo_options alone and so stays free of anything Qt.

set(orlamo_gcc12 "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>")

add_library(orlamo_options INTERFACE)
target_compile_features(orlamo_options INTERFACE cxx_std_20)
# The strict set: a silent conversion, a shadowed name or a fall-through is a fault until shown
# otherwise. Every flag here is understood by GCC 12 and clang 14.
target_compile_options(orlamo_options INTERFACE
    -Wall
    -Wextra
    -Wpedantic
    -Wcast-qual
    -Wconversion
    -Wdouble-promotion
    -Wextra-semi
    -Wformat=2
    -Wimplicit-fallthrough
    -Wnon-virtual-dtor
    -Wnull-dereference
    -Wold-style-cast
    -Woverloaded-virtual
    -Wshadow
    -Wsign-conversion
    -Wundef
    $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond>
    $<$<CXX_COMPILER_ID:GNU>:-Wlogical-op>
    # GCC 12 in a Release build (-O3) reports a false overlap (-Wrestrict, in char_traits.h)
    # wherever text is put in front of a temporary string ("text" + std::string(...)): its range
    # analysis misreads the inlined std::string::insert. Off there alone; elsewhere it stays on.
    $<$<AND:${orlamo_gcc12},$<CONFIG:Release>>:-Wno-restrict>)
if(ORLAMO_WERROR)
    target_compile_options(orlamo_options INTERFACE -Werror)
endif()

if(ORLAMO_SANITIZE OR ORLAMO_FUZZ)
    target_compile_options(orlamo_options INTERFACE -fsanitize=address,undefined
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(orlamo_options INTERFACE -fsanitize=address,undefined)
endif()
if(ORLAMO_FUZZ)
    # Coverage for libFuzzer on every target; only the fuzz programs link its main().
    target_compile_options(orlamo_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Qt's safety switches: no silent conversion between QString, QByteArray and const char*, and no
# narrowing argument conversion in a signal-slot connection.
add_library(orlamo_qt_options INTERFACE)
target_link_libraries(orlamo_qt_options INTERFACE orlamo_options)
target_compile_definitions(orlamo_qt_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
