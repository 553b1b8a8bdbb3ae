# rux_add_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# One GoogleTest executable per area, run by CTest one test suite a process.
# Tests run headless; the shared main gives each test process its own registry
# and per-user folders in a temporary folder.
# Without BUILD_TESTING nothing is made: the folders' support libraries, which
# the benchmarks share, still are.
set(RUX_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RuxSuiteTests.cmake)
# Suites whose tests each need a fresh process: one test a process. None does:
# every test starts as a new user and leaves nothing behind.
set(RUX_TESTS_ONE_A_PROCESS "")

function(rux_add_test name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} rux_test_main GTest::gtest Threads::Threads)
    set(environment
        "QT_QPA_PLATFORM=offscreen"
        "RUX_BUILD_REGISTRY_DIR=${RUX_BUILD_REGISTRY_DIR}"
        "RUX_BINARY_DIR=${CMAKE_BINARY_DIR}/bin"
        # No test reaches a desktop session's bus: those that need one start their own.
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/rux-tests-start-their-own-bus")
    # Once linked, the executable's suites become CTest tests (RuxSuiteTests.cmake).
    set(suitesFile ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    string(REPLACE ";" "," oneAProcess "${RUX_TESTS_ONE_A_PROCESS}")
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${name}> -DOUTPUT=${suitesFile}
                -DTEST_TIMEOUT=120 -DSUITE_TIMEOUT_LIMIT=1200 "-DONE_A_PROCESS=${oneAProcess}"
                -P ${RUX_SUITE_TESTS_SCRIPT}
        BYPRODUCTS ${suitesFile}
        VERBATIM)
    set(includeFile ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(WRITE ${includeFile}
        "set(rux_test_environment [==[${environment}]==])\n"
        "if(EXISTS [==[${suitesFile}]==])\n"
        "    include([==[${suitesFile}]==])\n"
        "else()\n"
        "    add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${includeFile})
endfunction()
