# Tests and benchmarks. Every test case runs through cmake/isolated-env, which gives
# it a fresh HOME, XDG folders, runtime folder and TMPDIR, so no test sees the real
# user or another test's files.
include(GoogleTest)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
enable_testing()

set(TIDEWELL_ISOLATE ${CMAKE_SOURCE_DIR}/cmake/isolated-env)

# tidewell_test(<target> LABEL <area> SOURCES <file>... [LIBS <lib>...] [MAIN <lib>])
# MAIN replaces the plain gmock main (widget tests use one that makes a QApplication).
function(tidewell_test target)
    cmake_parse_arguments(ARG "" "LABEL;MAIN" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "tidewell_test(${target}): LABEL is required")
    endif()
    if(NOT ARG_MAIN)
        set(ARG_MAIN GTest::gmock_main)
    endif()
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${ARG_MAIN} GTest::gmock)
    target_compile_definitions(${target} PRIVATE
        TIDEWELL_STAGE_DIR="${TIDEWELL_STAGE_DIR}"
        TIDEWELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${TIDEWELL_ISOLATE})
    add_dependencies(${target} stage)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
endfunction()

# tidewell_bench(<target> SOURCES <file>... [LIBS <lib>...])
# A benchmark is a ctest entry labelled `bench`; `make test` leaves it out and
# `make bench` runs only those.
function(tidewell_bench target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    target_compile_definitions(${target} PRIVATE TIDEWELL_STAGE_DIR="${TIDEWELL_STAGE_DIR}")
    add_dependencies(${target} stage)
    add_test(NAME ${target} COMMAND ${TIDEWELL_ISOLATE} $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES LABELS bench TIMEOUT 1800)
endfunction()
