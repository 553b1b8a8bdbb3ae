// The help view: local pages by path, links followed in place, outside
// addresses handed to the desktop, missing pages said so.

#include "platform/help/HelpView.h"
#include "platform/help/ExternalLinks.h"
#include "platform/shell/ShellLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rux::help;

namespace {

// A temporary folder with two pages, the first linking to the second by a relative address. The
// folder is removed with the object, so it must live as long as a view loads pages from it.
class HelpFolder {
public:
    HelpFolder()
    {
        Write("index.html", "<html><body><h1>Start</h1><a href=\"second.html\">next</a></body></html>");
        Write("second.html", "<html><body><h1>Second page</h1></body></html>");
    }
    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

private:
    void Write(const char* name, const char* html)
    {
        QFile file(Path(name));
        // ASSERT_TRUE returns from the function it stands in and needs that to be void, so it can
        // be used here but not directly in the constructor.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }
    QTemporaryDir folder_;
};

// Keeps what would have gone to the desktop.
class RecordingLauncher : public rux::shell::IShellLauncher {
public:
    // Keeps a reference to the caller's list, which must therefore outlive the launcher.
    explicit RecordingLauncher(std::vector<QUrl>& opened) : opened_(opened) {}
    bool OpenWithDesktop(const QUrl& target) override
    {
        opened_.push_back(target);
        return true;
    }
    void ReportNoOpener(QWidget*, const QString&) override {}
    // Refusing here and in StartProgram means that this launcher never runs a program.
    bool ConfirmRun(QWidget*, const QString&, const QStringList&) override { return false; }
    bool StartProgram(const QString&, const QStringList&, const QString&) override { return false; }

private:
    std::vector<QUrl>& opened_;
};

TEST(HelpView, NavigatesToLocalPagesAndFollowsTheirLinks)
{
    HelpFolder folder;
    std::vector<QUrl> opened;
    RecordingLauncher launcher(opened);
    // Locals are destroyed in reverse order, so this scope ends before the launcher it was given,
    // and the launcher before its list.
    rux::shell::ScopedShellLauncher scoped(launcher);
    HelpView view;
    // A stored path may use backslashes.
    view.Navigate(QString(folder.Path("index.html")).replace('/', '\\').toStdWString());
    EXPECT_EQ(view.CurrentPage(), folder.Path("index.html").toStdWString());
    EXPECT_TRUE(view.toPlainText().contains("Start"));

    struct Step {
        const char* link;
        const char* page; // shown afterwards
        bool missing;
        int opened;
    };
    // The steps share one view and build on each other, so their order matters. The opened numbers
    // are running totals: 2 after the mail address, and still 2 after the local pages that follow.
    // The last step starts from the missing page and expects its relative link to resolve in the
    // folder of second.html, the last page that loaded.
    const Step steps[] = {
        {"second.html", "second.html", false, 0},
        {"https://example.org/news", "second.html", false, 1},
        {"mailto:help@example.org", "second.html", false, 2},
        {"nothing-here.html", nullptr, true, 2},
        {"index.html", "index.html", false, 2},
    };
    for (const Step& step : steps) {
        view.setSource(QUrl(QString::fromLatin1(step.link))); // as a click on the link does
        EXPECT_EQ(view.ShowsMissingPage(), step.missing) << step.link;
        // A null page stands for the missing page, where CurrentPage is expected to be empty
        // although source() still holds an address.
        EXPECT_EQ(view.CurrentPage(), step.page ? folder.Path(step.page).toStdWString() : std::wstring()) << step.link;
        EXPECT_EQ(int(opened.size()), step.opened) << step.link;
    }
    EXPECT_EQ(opened[0], QUrl("https://example.org/news"));
}

TEST(HelpView, OutsideAddressesGivenToNavigateOpenInTheBrowserToo)
{
    std::vector<QUrl> opened;
    RecordingLauncher launcher(opened);
    rux::shell::ScopedShellLauncher scoped(launcher);
    HelpView view;
    view.Navigate(L"http://example.org/video");
    // An ASSERT, because the next line reads the first entry and an empty list would make that
    // invalid.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("http://example.org/video"));
    view.Navigate(L"/no/such/folder/page.html");
    EXPECT_TRUE(view.ShowsMissingPage());
    // The missing page must name the path that was asked for; toPlainText gives it back with the
    // HTML escaping undone.
    EXPECT_TRUE(view.toPlainText().contains("/no/such/folder/page.html"));
}

TEST(HelpView, AddressesOfPathsAndUrls)
{
    struct Case {
        const wchar_t* given;
        QUrl address;
    };
    // Covers each way through AddressOf: mixed separators unified, file and web addresses kept as
    // given including the query, and surrounding spaces trimmed from a plain path.
    const Case cases[] = {
        {L"/opt/rux/HelpBar\\English\\TabletPC.html", QUrl::fromLocalFile("/opt/rux/HelpBar/English/TabletPC.html")},
        {L"file:///opt/rux/help.html", QUrl("file:///opt/rux/help.html")},
        {L"https://example.org/a?b=c", QUrl("https://example.org/a?b=c")},
        {L"  /opt/x.html ", QUrl::fromLocalFile("/opt/x.html")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressOf(c.given), c.address) << QString::fromWCharArray(c.given).toStdString();
}

} // namespace
