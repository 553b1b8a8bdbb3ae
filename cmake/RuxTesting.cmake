# rux_add_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# One GoogleTest executable per area. Tests run headless; the shared main gives
# each test process its own registry and per-user folders in a temporary folder.
# Without BUILD_TESTING nothing is made: the folders' support libraries, which
# the benchmarks share, still are.
function(rux_add_test name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} rux_test_main GTest::gtest Threads::Threads)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${name}_TESTS
        PROPERTIES TIMEOUT 120)
    # The environment is a list, which the discovery step would split into
    # separate properties; it is set on the discovered tests afterwards instead.
    set(environment
        "QT_QPA_PLATFORM=offscreen"
        "RUX_BUILD_REGISTRY_DIR=${RUX_BUILD_REGISTRY_DIR}"
        "RUX_BINARY_DIR=${CMAKE_BINARY_DIR}/bin"
        # No test reaches a desktop session's bus: those that need one start their own.
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/rux-tests-start-their-own-bus")
    set(environmentScript ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${environmentScript}
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environmentScript})
endfunction()
