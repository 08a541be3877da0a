set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# The build folder is laid out like an installation, so programs find the shipped data the same way in both.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(KOVALT_SHARE_DIR ${PROJECT_BINARY_DIR}/share/kovalt)

# Totals must not depend on whether the compiler fuses a multiplication with an addition.
add_compile_options(-ffp-contract=off)
# Neither changes a result: they let the compiler inline the small functions that every rounding goes through.
add_compile_options("$<$<CONFIG:Release>:-fno-semantic-interposition;-fno-math-errno>")
add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
# Tables of options name only the members that differ from their defaults.
add_compile_options(-Wno-missing-field-initializers)
add_compile_definitions(QT_NO_CAST_TO_ASCII QT_NO_FOREACH)

option(KOVALT_SANITIZE "Check addresses and undefined behaviour at run time" OFF)
if(KOVALT_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Every library is instrumented for coverage; only the fuzz targets link libFuzzer's own main (tests/fuzz/).
option(KOVALT_FUZZ "Instrument the libraries for the fuzz targets (clang only)" OFF)
if(KOVALT_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    # The warnings are the g++ build's to enforce; clang's own would only stop the fuzzers from being built.
    add_compile_options(-Wno-error)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Relative paths let several checkouts share one cache; the rest is what precompiled headers need.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()
