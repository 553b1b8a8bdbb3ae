// Every window test runs with a widget application on the offscreen platform.
// It lives until the process ends, as the windows' widgets need it to the last test.

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class WidgetApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "win_gui_tests";
        static char* argv[] = {name, nullptr};
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);

} // namespace
