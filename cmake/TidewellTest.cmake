# Tests and benchmarks. Every test case runs through cmake/isolated-env, which gives
# it a fresh HOME, XDG folders, runtime folder and TMPDIR, so no test sees the real
# user or another test's files.
include(GoogleTest)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
enable_testing()

set(TIDEWELL_ISOLATE ${CMAKE_SOURCE_DIR}/cmake/isolated-env)

set(TIDEWELL_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
# GCC reports false "maybe uninitialized" warnings in instrumented code.
set(TIDEWELL_SANITIZE_COMPILE_FLAGS ${TIDEWELL_SANITIZE_FLAGS} -Wno-maybe-uninitialized)

# tidewell_test(<target> LABEL <area> SOURCES <file>... [LIBS <lib>...] [MAIN <lib>] [SANITIZE])
# MAIN replaces the plain gmock main (widget tests use one that makes a QApplication).
# SANITIZE builds the test's own sources with AddressSanitizer and UBSan: list the
# library sources under test in SOURCES to have them checked too.
function(tidewell_test target)
    cmake_parse_arguments(ARG "SANITIZE" "LABEL;MAIN" "SOURCES;LIBS" ${ARGN})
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
    if(ARG_SANITIZE)
        target_compile_options(${target} PRIVATE ${TIDEWELL_SANITIZE_COMPILE_FLAGS})
        target_link_options(${target} PRIVATE ${TIDEWELL_SANITIZE_FLAGS})
    endif()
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

# tidewell_fuzz(<target> SOURCES <file>... [LIBS <lib>...])
# A libFuzzer target; built only in the clang build of `make fuzz` (TIDEWELL_FUZZ).
# Its seed corpus, if any, is the folder fuzz/<target>/ beside the sources.
add_custom_target(fuzzers)
function(tidewell_fuzz target)
    if(NOT TIDEWELL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(fuzzers ${target})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers/${target}.txt
        CONTENT "$<TARGET_FILE:${target}>\n${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${target}\n")
endfunction()
