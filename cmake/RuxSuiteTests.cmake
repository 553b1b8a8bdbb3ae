# Run after a test executable is linked (cmake -P): lists its tests and writes
# a CTest file with one test per test suite, which runs that suite's tests in
# one process ("--gtest_filter=Suite.*"). Starting a sanitized process that
# loads the platform and Qt costs about half a second of CPU; once a suite
# instead of once a test keeps the whole run short on a small machine, and
# GoogleTest still reports each test by name.
#
# Variables: EXECUTABLE, OUTPUT (the CTest file), TEST_TIMEOUT (seconds a test
# may take; a suite gets that times its size, within SUITE_TIMEOUT_LIMIT),
# ONE_A_PROCESS (suites, separated by commas, whose tests each need a process of
# their own: they run one test a process). The file that includes OUTPUT sets
# the tests' environment in rux_test_environment.

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests
                RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                TIMEOUT 60)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${status}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
string(REPLACE "," ";" oneAProcess "${ONE_A_PROCESS}")
get_filename_component(executableName ${EXECUTABLE} NAME)
set(suites)
set(suite)
set(script "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite ${CMAKE_MATCH_1})
        list(APPEND suites ${suite})
        set(count_${suite} 0)
    elseif(suite AND line MATCHES "^  ([^ ]+)")
        math(EXPR count_${suite} "${count_${suite}} + 1")
        set(test ${suite}.${CMAKE_MATCH_1})
        if(suite IN_LIST oneAProcess AND NOT test MATCHES "DISABLED_")
            string(APPEND script
                "add_test([==[${test}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${test}]==])\n"
                "set_tests_properties([==[${test}]==] PROPERTIES TIMEOUT ${TEST_TIMEOUT} ENVIRONMENT \"\${rux_test_environment}\")\n")
        endif()
    endif()
endforeach()

foreach(suite IN LISTS suites)
    # Disabled suites stay out, as they stay out of a run of the whole executable.
    if(suite MATCHES "^DISABLED_" OR count_${suite} EQUAL 0 OR suite IN_LIST oneAProcess)
        continue()
    endif()
    math(EXPR timeout "${TEST_TIMEOUT} * ${count_${suite}}")
    if(timeout GREATER SUITE_TIMEOUT_LIMIT)
        set(timeout ${SUITE_TIMEOUT_LIMIT})
    endif()
    # Two executables may hold suites of one name: the test is named after both.
    set(name ${executableName}:${suite}.*)
    string(APPEND script
        "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout} ENVIRONMENT \"\${rux_test_environment}\")\n")
endforeach()
file(WRITE ${OUTPUT} "${script}")
