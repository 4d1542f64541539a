# Tests and benchmarks. Every test case runs through cmake/isolated-env, which gives
# it a fresh HOME, XDG folders, runtime folder and TMPDIR, so no test sees the real
# user or another test's files.
include(GoogleTest)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
enable_testing()

set(TIDEWELL_ISOLATE ${CMAKE_SOURCE_DIR}/cmake/isolated-env)

# `make sanitize` configures the tree a second time, in its own folder, with
# TIDEWELL_SANITIZE: everything is compiled with AddressSanitizer and UBSan, and only
# the suites below are built (target sanitizer_suites) and registered there. They
# are the suites of the cores that take outside input (files, firmware tables,
# requests, messages) and they run only in that build; every other suite runs only
# in the ordinary one.
option(TIDEWELL_SANITIZE "Build the sanitizer suites with AddressSanitizer and UBSan" OFF)
if(TIDEWELL_SANITIZE)
    # -O1 and line tables only: the sanitizers' own advice, and half the compile time.
    add_compile_options(-O1 -g1
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
        # GCC reports false "maybe uninitialized" warnings in instrumented code.
        -Wno-maybe-uninitialized)
    add_link_options(-fsanitize=address,undefined)
endif()
set(TIDEWELL_SANITIZER_SUITES
    adminserver_core_test
    agent_core_test
    cluster_list_file_test
    hardware_test
    lha_test
    popups_core_test
    print_desktop_core_test
    print_report_test
    print_text_robustness_test
    rdf_test
    settingsdoc_test
    sysnote_core_test
    sysnotelib_test
)
add_custom_target(sanitizer_suites)

# tidewell_test(<target> LABEL <area> SOURCES <file>... [LIBS <lib>...] [MAIN <lib>])
# MAIN replaces the plain gmock main (widget tests use one that makes a QApplication).
# A suite that belongs to the other build is still defined, so that what follows its
# definition applies, but it is neither built nor registered.
function(tidewell_test target)
    cmake_parse_arguments(ARG "" "LABEL;MAIN" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "tidewell_test(${target}): LABEL is required")
    endif()
    if(NOT ARG_MAIN)
        set(ARG_MAIN GTest::gmock_main)
    endif()
    set(in_this_build OFF)
    if(target IN_LIST TIDEWELL_SANITIZER_SUITES)
        set_property(GLOBAL APPEND PROPERTY TIDEWELL_DEFINED_SANITIZER_SUITES ${target})
        if(TIDEWELL_SANITIZE)
            set(in_this_build ON)
        endif()
    elseif(NOT TIDEWELL_SANITIZE)
        set(in_this_build ON)
    endif()
    if(in_this_build)
        add_executable(${target} ${ARG_SOURCES})
    else()
        add_executable(${target} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${ARG_MAIN} GTest::gmock)
    target_compile_definitions(${target} PRIVATE
        TIDEWELL_STAGE_DIR="${TIDEWELL_STAGE_DIR}"
        TIDEWELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${TIDEWELL_ISOLATE})
    if(NOT in_this_build)
        return()
    endif()
    if(TIDEWELL_SANITIZE)
        # The sanitizer suites test cores alone: they need no program folder.
        add_dependencies(sanitizer_suites ${target})
    else()
        add_dependencies(${target} stage)
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
endfunction()

# Fails the configuration when a listed sanitizer suite is defined nowhere, so that a
# renamed suite cannot leave the sanitizers silently.
function(tidewell_check_sanitizer_suites)
    get_property(defined GLOBAL PROPERTY TIDEWELL_DEFINED_SANITIZER_SUITES)
    foreach(suite IN LISTS TIDEWELL_SANITIZER_SUITES)
        if(NOT suite IN_LIST defined)
            message(FATAL_ERROR "The sanitizer suite ${suite} is not defined by any tidewell_test()")
        endif()
    endforeach()
endfunction()

# tidewell_bench(<target> SOURCES <file>... [LIBS <lib>...])
# A benchmark is a ctest entry labelled `bench`, built by the target benchmarks:
# `make test` neither builds nor runs them, `make bench` does only that.
add_custom_target(benchmarks)
function(tidewell_bench target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    target_compile_definitions(${target} PRIVATE TIDEWELL_STAGE_DIR="${TIDEWELL_STAGE_DIR}")
    if(TIDEWELL_SANITIZE)
        return()
    endif()
    add_dependencies(${target} stage)
    add_dependencies(benchmarks ${target})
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
