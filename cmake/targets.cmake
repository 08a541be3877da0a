include(GoogleTest)

# Parsing Qt and the standard library is most of the cost of a small file, so it is done once for all targets.
function(kovalt_add_precompiled_headers name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LINK" ${ARGN})
    set(anchor ${PROJECT_BINARY_DIR}/precompiled.cpp)
    file(CONFIGURE OUTPUT ${anchor} CONTENT "// Gives the precompiled headers a file to be built for.\n")
    add_library(kovalt_pch_${name} OBJECT ${anchor})
    target_link_libraries(kovalt_pch_${name} PRIVATE ${ARG_LINK})
    target_precompile_headers(kovalt_pch_${name} PRIVATE ${ARG_HEADERS})
endfunction()

set(core_headers
    <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <ranges> <set> <span> <unordered_map>
    <unordered_set> <variant> <vector> <QDateTime> <QDir> <QFile> <QHash> <QObject> <QSet> <QString> <QStringList>)
set(widget_headers ${core_headers} <QAction> <QApplication> <QBoxLayout> <QDialog> <QKeyEvent> <QPainter> <QWidget>)
kovalt_add_precompiled_headers(core HEADERS ${core_headers} LINK Qt6::Core)
kovalt_add_precompiled_headers(widgets HEADERS ${widget_headers} LINK Qt6::Widgets)
kovalt_add_precompiled_headers(tests HEADERS ${core_headers} <gtest/gtest.h> <gmock/gmock.h> LINK Qt6::Core GTest::gmock)

function(kovalt_use_precompiled_headers target name)
    target_precompile_headers(${target} REUSE_FROM kovalt_pch_${name})
    # Qt's imported targets add this flag; a precompiled header is only valid with the flags it was made with.
    target_compile_options(${target} PRIVATE -fPIC)
endfunction()

# kovalt_add_library(<folder> [WIDGETS] [PUBLIC <library>...] [PRIVATE <library>...])
# Declares kovalt_<folder>. The folder and its subfolders add their files with target_sources().
function(kovalt_add_library folder)
    cmake_parse_arguments(ARG "WIDGETS" "" "PUBLIC;PRIVATE" ${ARGN})
    set(target kovalt_${folder})
    add_library(${target} STATIC ${PROJECT_BINARY_DIR}/precompiled.cpp)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    if(ARG_WIDGETS)
        target_link_libraries(${target} PUBLIC Qt6::Widgets)
        kovalt_use_precompiled_headers(${target} widgets)
    else()
        kovalt_use_precompiled_headers(${target} core)
    endif()
endfunction()

# kovalt_add_tests(<folder> [GUI] [LABEL <label>] [LINK <library>...])
# Declares the test program kovalt_<folder>_tests. With GUI it runs inside an off-screen QApplication.
function(kovalt_add_tests folder)
    cmake_parse_arguments(ARG "GUI" "LABEL" "LINK" ${ARGN})
    set(target kovalt_${folder}_tests)
    add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    # A test of the whole program, such as tests/day, has no library of its own.
    if(TARGET kovalt_${folder})
        target_link_libraries(${target} PRIVATE kovalt_${folder})
    endif()
    target_link_libraries(${target} PRIVATE kovalt_test_support ${ARG_LINK})
    if(ARG_GUI)
        target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Test)
        target_compile_definitions(${target} PRIVATE KOVALT_TEST_GUI)
    endif()
    kovalt_use_precompiled_headers(${target} tests)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        TEST_PREFIX ${folder}. PROPERTIES TIMEOUT 900 LABELS "${ARG_LABEL}")
endfunction()
