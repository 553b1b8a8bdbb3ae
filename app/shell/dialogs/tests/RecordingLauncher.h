#pragma once
// A shell launcher that keeps what would have gone to the desktop, and
// answers as the test tells it.

#include "platform/shell/ShellLauncher.h"

#include <QUrl>

#include <vector>

namespace rux::shell::testing {

class RecordingLauncher : public IShellLauncher {
public:
    RecordingLauncher() : scoped_(*this) {}

    bool OpenWithDesktop(const QUrl& target) override
    {
        opened.push_back(target);
        return opens;
    }
    void ReportNoOpener(QWidget*, const QString& target) override { reported.push_back(target); }
    bool ConfirmRun(QWidget*, const QString&, const QStringList&) override { return false; }
    bool StartProgram(const QString&, const QStringList&, const QString&) override { return false; }

    std::vector<QUrl> opened;
    std::vector<QString> reported;
    bool opens = true;

private:
    ScopedShellLauncher scoped_;
};

} // namespace rux::shell::testing
