#pragma once
// The one widget application of the window tests, made by whichever test runs
// first and kept to the end of the process: a second application beside it
// would replace the first one's state, which then leaks.

#include <QApplication>

namespace rux::mindmap::testing {

inline void EnsureWindowTestApplication()
{
    static int argc = 1;
    static char name[] = "mindmap_window_tests";
    static char* argv[] = {name, nullptr};
    [[maybe_unused]] static QApplication* application = QApplication::instance() ? nullptr
                                                                                 : new QApplication(argc, argv);
}

} // namespace rux::mindmap::testing
