# rux_add_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# One GoogleTest executable per area. Tests run headless, with both registry
# hives in a fresh temporary folder unless a test sets its own.
function(rux_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main Threads::Threads)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RUX_BUILD_REGISTRY_DIR=${RUX_BUILD_REGISTRY_DIR};RUX_BINARY_DIR=${CMAKE_BINARY_DIR}/bin"
            TIMEOUT 120)
endfunction()
