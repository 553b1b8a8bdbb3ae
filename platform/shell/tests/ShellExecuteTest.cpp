/*
 * Checks how ShellExecuteExW, ShellExecuteW and WinExec sort their targets: open at once, ask
 * first, start, or fail with a code. A recording launcher stands in for the desktop, so nothing is
 * really opened or started, and each row of a table compares what the launcher was told with what
 * was expected. The fixture supplies a temporary folder with a document, a program and a
 * subfolder. The wait cursor and the version block are tested at the end without the fixture.
 */
#include "platform/shell/ShellExecute.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/shell/VersionBlock.h"
#include "platform/shell/WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records what would have been opened or started, and answers the question as told.
class RecordingLauncher : public rux::shell::IShellLauncher {
public:
    bool OpenWithDesktop(const QUrl& target) override
    {
        // A refused target is not recorded, so opened lists only what the desktop accepted.
        if (!opens)
            return false;
        opened << target.toString();
        return true;
    }
    void ReportNoOpener(QWidget*, const QString& target) override { reported << target; }
    // Records the question before answering, so a declined program still shows up in asked. The
    // arguments are not recorded.
    bool ConfirmRun(QWidget*, const QString& program, const QStringList&) override
    {
        asked << program;
        return agree;
    }
    // Kept apart from asked, because the base class would pass the link on to ConfirmRun and the
    // tests could not tell the two questions apart.
    bool ConfirmOpenLink(QWidget*, const QString& link) override
    {
        askedLinks << link;
        return agree;
    }
    bool StartProgram(const QString& program, const QStringList& arguments, const QString&) override
    {
        // Program and arguments are joined with a bar so that the split shows: "/TEST=2" and "two
        // words" give "updater|/TEST=2|two words", after the program's full path.
        started << (QStringList(program) + arguments).join(QLatin1Char('|'));
        return true;
    }
    bool agree = true;
    bool opens = true; // the desktop has a handler for every target
    QStringList opened, asked, askedLinks, started, reported;
};

// Gives each test its own folder and launcher, so neither files nor records carry over from one
// test to the next.
class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in here keeps the test body from running against a folder that is not
        // there.
        ASSERT_TRUE(folder_.isValid());
        QFile document(folder_.filePath("plan.rux3"));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        QFile program(folder_.filePath("updater"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        // The execute permission is what sets this file apart as a program to start; plan.rux3 is
        // created without it.
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        QDir(folder_.path()).mkdir("Gantt Parts");
    }
    QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir folder_;
    RecordingLauncher launcher_;
    // Declared after launcher_ so that it is destroyed first: the previous launcher is back in
    // place before this one goes away.
    rux::shell::ScopedShellLauncher scoped_{launcher_};
};

TEST_F(ShellExecuteTest, TargetsGoToTheDesktopOrRunAfterTheUserAgreed)
{
    // Kept in a variable because the info structure holds only pointers to its strings, which have
    // to live through the call.
    const std::wstring folder = Path("").toStdWString();
    struct Row {
        const char* what;
        std::wstring file;
        std::wstring parameters;
        bool agree;
        // The code expected in hInstApp: above 32 for success, otherwise one of the error codes.
        int result;
        QStringList opened, asked, started;
    };
    const QString program = Path("updater");
    // Relative names are looked up in the folder given as lpDirectory. The two missing targets
    // differ in their code: SE_ERR_FNF when the folder exists and only the file does not,
    // SE_ERR_PNF when the folder is missing as well.
    const std::vector<Row> rows = {
        {"web page",
         L"https://example.org/help?x=1",
         L"",
         true,
         kShellSuccess,
         {"https://example.org/help?x=1"},
         {},
         {}},
        {"mail", L"mailto:someone@example.org", L"", true, kShellSuccess, {"mailto:someone@example.org"}, {}, {}},
        {"document by full path",
         Path("plan.rux3").toStdWString(),
         L"",
         true,
         kShellSuccess,
         {QUrl::fromLocalFile(Path("plan.rux3")).toString()},
         {},
         {}},
        {"document in the folder",
         L"plan.rux3",
         L"",
         true,
         kShellSuccess,
         {QUrl::fromLocalFile(Path("plan.rux3")).toString()},
         {},
         {}},
        {"folder",
         L"Gantt Parts",
         L"",
         true,
         kShellSuccess,
         {QUrl::fromLocalFile(Path("Gantt Parts")).toString()},
         {},
         {}},
        {"program, agreed",
         L"updater",
         L"/TEST=2 \"two words\"",
         true,
         kShellSuccess,
         {},
         {program},
         {program + "|/TEST=2|two words"}},
        {"program, declined", L"updater", L"/TEST=2", false, SE_ERR_ACCESSDENIED, {}, {program}, {}},
        {"missing file", L"gone.rux3", L"", true, SE_ERR_FNF, {}, {}, {}},
        {"missing folder", L"nowhere/gone.rux3", L"", true, SE_ERR_PNF, {}, {}, {}},
        {"nothing", L"", L"", true, SE_ERR_FNF, {}, {}, {}},
    };
    for (const Row& row : rows) {
        // Assigning clears the records and answers in place; the object stays the same one, so the
        // launcher set by scoped_ remains valid.
        launcher_ = RecordingLauncher();
        launcher_.agree = row.agree;
        SHELLEXECUTEINFOW info;
        info.lpVerb = L"open";
        info.lpFile = row.file.c_str();
        info.lpParameters = row.parameters.c_str();
        info.lpDirectory = folder.c_str();
        // The return value has to agree with the code in hInstApp, which is checked on the next
        // line.
        EXPECT_EQ(ShellExecuteExW(&info), BOOL(row.result > 32)) << row.what;
        EXPECT_EQ(int(HandleNumber(info.hInstApp)), row.result) << row.what;
        EXPECT_EQ(launcher_.opened, row.opened) << row.what;
        EXPECT_EQ(launcher_.asked, row.asked) << row.what;
        EXPECT_EQ(launcher_.started, row.started) << row.what;
    }
    // The short form returns the code itself in the guise of an instance handle, and it accepts
    // null for parameters and folder.
    EXPECT_EQ(ShellExecuteW(nullptr, L"open", L"https://example.org", nullptr, nullptr, 1),
              HandleFromNumber<HINSTANCE>(kShellSuccess));
    // A null structure is refused with false, with nowhere to store a code.
    EXPECT_FALSE(ShellExecuteExW(nullptr));
}

// Whatever would run when opened is asked about first, whether named by a
// path or by a file: URL: programs, desktop entries, scripts without the
// execute permission, programs of other systems. Documents open at once.
TEST_F(ShellExecuteTest, WhatWouldRunIsAskedAboutHoweverItIsNamed)
{
    // The file is closed when the lambda returns, so its bytes are on disk before a row opens it.
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    const auto make = [&](const char* name, const QByteArray& bytes) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    };
    const QString entry = make("mail.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c true\n");
    // The .txt name suggests a document, so only the first line can give this file away as a
    // script.
    const QString script = make("notes.txt", "#!/bin/sh\necho\n");
    const QString windows = make("setup.exe", "MZ\x90");
    const QString document = make("notes.odt", "PK\x03\x04");
    const QString program = Path("updater");
    const auto url = [](const QString& file) { return QUrl::fromLocalFile(file).toString(); };
    struct Row {
        const char* what;
        QString target;
        bool agree;
        int result;
        QStringList opened, asked, started;
    };
    // An agreed program is started directly, while an agreed desktop entry is handed to the
    // desktop and shows up in opened. The question names the local path even when the target came
    // as a file: URL. The document row is set to decline and still succeeds, which shows that its
    // opening does not hang on an answer.
    const std::vector<Row> rows = {
        {"program by file: URL, agreed", url(program), true, kShellSuccess, {}, {program}, {program}},
        {"program by file: URL, declined", url(program), false, SE_ERR_ACCESSDENIED, {}, {program}, {}},
        {"desktop entry, agreed", entry, true, kShellSuccess, {url(entry)}, {entry}, {}},
        {"desktop entry by file: URL, declined", url(entry), false, SE_ERR_ACCESSDENIED, {}, {entry}, {}},
        {"script under a document's name", script, false, SE_ERR_ACCESSDENIED, {}, {script}, {}},
        {"program of another system", windows, false, SE_ERR_ACCESSDENIED, {}, {windows}, {}},
        {"document by file: URL", url(document), false, kShellSuccess, {url(document)}, {}, {}},
        {"missing file by file: URL", url(Path("gone.odt")), true, SE_ERR_FNF, {}, {}, {}},
    };
    for (const Row& row : rows) {
        launcher_ = RecordingLauncher();
        launcher_.agree = row.agree;
        const std::wstring target = row.target.toStdWString();
        SHELLEXECUTEINFOW info;
        // Verb and folder keep their defaults here; the targets are full paths or URLs and need no
        // folder.
        info.lpFile = target.c_str();
        ShellExecuteExW(&info);
        EXPECT_EQ(int(HandleNumber(info.hInstApp)), row.result) << row.what;
        EXPECT_EQ(launcher_.opened, row.opened) << row.what;
        EXPECT_EQ(launcher_.asked, row.asked) << row.what;
        // Only the number of starts is compared; the exact command line is covered by the test
        // above.
        EXPECT_EQ(launcher_.started.size(), row.started.size()) << row.what;
        // A declined or missing target must not bring up the message that nothing opens it.
        EXPECT_EQ(launcher_.reported, QStringList()) << row.what;
    }
}

// One rule for links of every scheme: web pages and mail open at once,
// anything else only after the user agreed; a file: URL of this computer
// names a local file as a path does, whatever its host is called.
TEST_F(ShellExecuteTest, LinksOtherThanWebAndMailAreAskedAbout)
{
    const QString document = Path("plan.rux3");
    const QString program = Path("updater");
    // The form expected for a localhost link once it is opened: a file: URL without the host.
    const QString local = QUrl::fromLocalFile(document).toString();
    struct Row {
        QString link;
        bool agree;
        int result;
        QStringList opened, askedLinks, askedPrograms;
    };
    // The web and mail rows are set to decline, so their success proves that no consent was
    // needed. The upper-case HTTP row comes out in lower case, as QUrl normalizes the scheme. A
    // file: URL with a foreign host is asked about as a link, while one naming localhost in either
    // case is treated as a path, so the program behind it is asked about as a program.
    const std::vector<Row> rows = {
        {"https://example.org/plan", false, kShellSuccess, {"https://example.org/plan"}, {}, {}},
        {"HTTP://example.org/", false, kShellSuccess, {"http://example.org/"}, {}, {}},
        {"mailto:someone@example.org", false, kShellSuccess, {"mailto:someone@example.org"}, {}, {}},
        {"smb://server/share/plan.rux3", false, SE_ERR_ACCESSDENIED, {}, {"smb://server/share/plan.rux3"}, {}},
        {"smb://server/share/plan.rux3",
         true,
         kShellSuccess,
         {"smb://server/share/plan.rux3"},
         {"smb://server/share/plan.rux3"},
         {}},
        {"sftp://host/home/plan.rux3", false, SE_ERR_ACCESSDENIED, {}, {"sftp://host/home/plan.rux3"}, {}},
        {"javascript:alert(1)", false, SE_ERR_ACCESSDENIED, {}, {"javascript:alert(1)"}, {}},
        {"ftp://example.org/plan.rux3", false, SE_ERR_ACCESSDENIED, {}, {"ftp://example.org/plan.rux3"}, {}},
        {"file://server" + document, false, SE_ERR_ACCESSDENIED, {}, {"file://server" + document}, {}},
        {"file://localhost" + document, false, kShellSuccess, {local}, {}, {}},
        {"file://LocalHost" + program, true, kShellSuccess, {}, {}, {program}},
    };
    for (const Row& row : rows) {
        launcher_ = RecordingLauncher();
        launcher_.agree = row.agree;
        const std::wstring target = row.link.toStdWString();
        SHELLEXECUTEINFOW info;
        // The flag silences failure messages but not the question: the rows below still expect the
        // launcher to be asked.
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpFile = target.c_str();
        ShellExecuteExW(&info);
        // The same smb link appears with both answers, so the answer is part of the message that
        // names a failing row.
        const std::string what = row.link.toStdString() + (row.agree ? ", agreed" : ", declined");
        EXPECT_EQ(int(HandleNumber(info.hInstApp)), row.result) << what;
        EXPECT_EQ(launcher_.opened, row.opened) << what;
        EXPECT_EQ(launcher_.askedLinks, row.askedLinks) << what;
        EXPECT_EQ(launcher_.asked, row.askedPrograms) << what;
    }
}

// When nothing opens a target the user hears so, unless the caller says it reports failures itself.
TEST_F(ShellExecuteTest, NothingToOpenWithIsReported)
{
    const std::wstring document = Path("plan.rux3").toStdWString();
    for (const ULONG mask : {SEE_MASK_DEFAULT, SEE_MASK_FLAG_NO_UI}) {
        launcher_ = RecordingLauncher();
        // Set after the reset, which would turn it back to true.
        launcher_.opens = false;
        SHELLEXECUTEINFOW info;
        info.fMask = mask;
        info.lpFile = document.c_str();
        EXPECT_FALSE(ShellExecuteExW(&info));
        // The caller gets the code under both masks; the flag decides only whether the user is
        // told as well.
        EXPECT_EQ(int(HandleNumber(info.hInstApp)), SE_ERR_NOASSOC);
        // The user is shown the plain path, not the file: URL handed to the desktop.
        EXPECT_EQ(launcher_.reported, mask == SEE_MASK_FLAG_NO_UI ? QStringList() : QStringList{Path("plan.rux3")});
    }
}

// WinExec takes one command line, so the program has to be cut off its front, quoted or not,
// before it can be looked up.
TEST_F(ShellExecuteTest, CommandLinesRunOnlyExistingProgramsAfterTheUserAgreed)
{
    const std::string program = Path("updater").toStdString();
    struct Row {
        std::string commandLine;
        bool agree;
        // Values above 31 mean success; the failures are Windows error codes below that.
        UINT result;
        int started;
    };
    // The document exists but is no program, hence ERROR_BAD_FORMAT instead of
    // ERROR_FILE_NOT_FOUND. An empty command line counts as a missing file.
    const Row rows[] = {
        {"\"" + program + "\" /TEST=2", true, 33, 1},
        {"\"" + program + "\" /TEST=2", false, UINT(ERROR_ACCESS_DENIED), 0},
        {Path("RuxUpdate.exe").toStdString() + " /TEST=2", true, UINT(ERROR_FILE_NOT_FOUND), 0},
        {Path("plan.rux3").toStdString(), true, UINT(ERROR_BAD_FORMAT), 0},
        {"", true, UINT(ERROR_FILE_NOT_FOUND), 0},
    };
    for (const Row& row : rows) {
        launcher_ = RecordingLauncher();
        launcher_.agree = row.agree;
        EXPECT_EQ(WinExec(row.commandLine.c_str(), 1), row.result) << row.commandLine;
        EXPECT_EQ(launcher_.started.size(), row.started) << row.commandLine;
    }
    EXPECT_EQ(launcher_.started, QStringList());
}

// Needs a running QGuiApplication: without one the constructor shows nothing and IsShowing answers
// false throughout.
TEST(WaitCursorTest, ShowsWhileAScopeLivesAndNests)
{
    EXPECT_FALSE(rux::shell::WaitCursor::IsShowing());
    {
        rux::shell::WaitCursor outer;
        EXPECT_TRUE(rux::shell::WaitCursor::IsShowing());
        {
            rux::shell::WaitCursor inner;
            // Swaps the top of the cursor stack in place, so the depth stays at two and only the
            // shape is wrong until Restore.
            QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor)); // a message box took it
            inner.Restore();
            EXPECT_TRUE(rux::shell::WaitCursor::IsShowing());
        }
        // The end of the inner scope popped its own cursor and uncovered the outer one.
        EXPECT_TRUE(rux::shell::WaitCursor::IsShowing());
    }
    // The stack is empty again, so a missing or surplus pop in either scope would show here or
    // above.
    EXPECT_FALSE(rux::shell::WaitCursor::IsShowing());
}

TEST(VersionBlockTest, TheProgramsVersionComesFromTheBuild)
{
    const rux::shell::VersionBlock& block = rux::shell::ProgramVersionBlock();
    EXPECT_EQ(block.productVersion, QString::fromUtf8(RUX_EXPECTED_VERSION).toStdWString());
    // Fails in a build that names a special build.
    EXPECT_TRUE(block.specialBuild.empty());

    struct Row {
        std::string text;
        WORD major, minor, patch, build;
        std::wstring fileVersion;
    };
    // A bad part becomes 0 and the parts after it are still read: "3.x.1" gives 3.0.1.0. 70000
    // does not fit 16 bits and becomes 0, not the 4464 that cutting it to a WORD would leave.
    const Row rows[] = {
        {"2.4.1.9", 2, 4, 1, 9, L"2.4.1.9"}, {"2.5", 2, 5, 0, 0, L"2.5.0.0"}, {"3.x.1", 3, 0, 1, 0, L"3.0.1.0"},
        {"70000.1", 0, 1, 0, 0, L"0.1.0.0"}, {"", 0, 0, 0, 0, L"0.0.0.0"},
    };
    for (const Row& row : rows) {
        const auto parsed = rux::shell::ParseVersionBlock(row.text, "Build 1310");
        // Compared as vectors so that a failure prints all four numbers together.
        EXPECT_EQ(std::vector<WORD>({parsed.major, parsed.minor, parsed.patch, parsed.build}),
                  std::vector<WORD>({row.major, row.minor, row.patch, row.build}))
            << row.text;
        EXPECT_EQ(parsed.fileVersion, row.fileVersion) << row.text;
        EXPECT_EQ(parsed.specialBuild, L"Build 1310");
    }
}

} // namespace
