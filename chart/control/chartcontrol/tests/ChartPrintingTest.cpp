// The chart control on paper and in pictures: printing to a PDF page by page,
// the picture export's tiles and HTML page, skins and backgrounds, and the
// actions of the task tree's icon columns.
#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/module/ChartClasses.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/host/ControlHost.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/zip/ZipWriter.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace rux::control {

namespace fs = std::filesystem;

namespace {

// Keeps the events in the order they arrive, TaskChanged with its mask as a decimal number after
// the name. Tests clear the list before an action and then look at what was added.
struct Events : _IGanttChartControlEventsHandler {
    std::vector<std::string> names;
    HRESULT TaskChanged(ITask*, RuxTaskProperty mask) override
    {
        names.push_back("TaskChanged " + std::to_string(mask));
        return S_OK;
    }
    HRESULT ToggleNotesWnd() override
    {
        names.push_back("ToggleNotesWnd");
        return S_OK;
    }
};

// Answers each message box with OK at once and keeps its text, so a test never waits for a user.
// File dialogs get an empty answer.
struct RecordingDialogs : rux::win::IDialogProvider {
    std::vector<std::wstring> messages;
    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        messages.push_back(request.text);
        return IDOK;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }
};

// Stands in for the desktop: it notes what the control wanted to open or run and starts nothing.
// Set opens to false to play a desktop that has no program for the target.
struct RecordingLauncher : rux::shell::IShellLauncher {
    std::vector<QUrl> opened;
    int programsAsked = 0;
    QStringList askedArguments;
    bool opens = true;
    int reported = 0;
    bool OpenWithDesktop(const QUrl& target) override
    {
        opened.push_back(target);
        return opens;
    }
    // Counted only, so that a test can tell the launcher's own notice from the message box the
    // control shows.
    void ReportNoOpener(QWidget*, const QString&) override { ++reported; }
    bool ConfirmRun(QWidget*, const QString&, const QStringList& arguments) override
    {
        ++programsAsked;
        askedArguments = arguments;
        return false; // the user declines
    }
    bool StartProgram(const QString&, const QStringList&, const QString&) override { return false; }
};

// Reads in binary mode so that PDF bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which the searches of the callers then report as missing text.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A picture file of one colour, in PNG bytes whatever its name says.
void WritePicture(const fs::path& file, QRgb colour, int width = 12, int height = 12)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
}

// Each test gets a new frame, control, event sink and temporary folder. SetUp goes from the
// environment to the classes, the window and then the events, and TearDown takes the connection
// down before the window and the control.
class ChartPrintingTest : public ::testing::Test {
protected:
    // The control's creation fails at its sheet when this module is not registered, so it comes
    // before any SetUp. Once for the whole suite is enough.
    static void SetUpTestSuite() { ASSERT_EQ(rux::win::testing::RegisterBuiltModule("libruxspread.so"), S_OK); }

    void SetUp() override
    {
        // Settings the control keeps between runs stay in this test's folder.
        ASSERT_TRUE(folder.isValid());
        // Set before the control is made, so that nothing it reads or stores while being created
        // uses the real user's folder.
        setenv("XDG_DATA_HOME", folder.path().toLocal8Bit().constData(), 1);
        ASSERT_EQ(RegisterChartClassesInProcess(), S_OK);
        frame = rux::win::testing::CreateHostWindow(900, 400);
        control = MakeComObject<RuxGanttChartControl>();
        host = ControlHost::CreateHostWindow(frame, RECT{0, 0, 900, 400}, WS_CHILD | WS_VISIBLE, 0, 1);
        // The windows of the control exist only after this call, and the helpers below that search
        // for the tree window rely on them.
        ASSERT_EQ(ControlHost::Attach(host, static_cast<IGanttChartControl*>(control)), S_OK);
        sink = DispatchEventSink<_IGanttChartControlEvents>::Create(events);
        CComPtr<IConnectionPoint> point;
        ASSERT_EQ(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point), S_OK);
        // The cookie identifies this connection and is needed to end it in TearDown.
        ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
        ASSERT_TRUE(folder.isValid());
        root = fs::path(folder.path().toStdString());
    }

    void TearDown() override
    {
        CComPtr<IConnectionPoint> point;
        // TearDown also runs when SetUp stopped at a failed assertion, so the control and the sink
        // may still be null here.
        if (control && SUCCEEDED(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point)))
            point->Unadvise(cookie);
        // The sink is a plain pointer, so its reference has to be given back by hand. It is
        // disconnected first, as it was made to call the events member of this fixture.
        if (sink != nullptr) {
            sink->Disconnect();
            sink->Release();
        }
        DestroyWindow(frame);
        control.Release();
    }

    CComPtr<ITask> Add(const std::wstring& name, LONG parent = 0)
    {
        CComPtr<ITask> task;
        control->Tree().AddTask(parent, -1, CComBSTR(name.c_str()), &task);
        return task;
    }

    void AddTasks(int count)
    {
        // Names count from 1, so AddTasks(3) gives "Task 1", "Task 2" and "Task 3".
        for (int index = 0; index < count; ++index)
            Add(L"Task " + std::to_wstring(index + 1));
    }

    // Prints every page to an A4 PDF; the page count PreparePrinting gave.
    LONG PrintToPdf(const fs::path& file)
    {
        // The device context draws into this writer, so the writer has to outlive it. DeleteDC at
        // the end of the function comes before the writer goes out of scope.
        QPdfWriter writer(QString::fromStdString(file.string()));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // A4 is 210 mm wide, which makes 210 / 25.4 * 300, about 2480 dots across. The page box in
        // the PDF stays in points, 210 / 25.4 * 72, about 595, whatever the resolution.
        writer.setResolution(300);
        HDC dc = CreatePrinterDeviceContext(&writer);
        EXPECT_NE(dc, nullptr);
        LONG pages = 0;
        EXPECT_EQ(control->PreparePrinting(HandleToLong(dc), &pages), S_OK);
        // Pages count from 1 up to and including the number PreparePrinting gave, and each one is
        // enclosed in its own StartPage and EndPage.
        for (LONG page = 1; page <= pages; ++page) {
            StartPage(dc);
            EXPECT_EQ(control->PrintPage(HandleToLong(dc), page), S_OK) << page;
            EndPage(dc);
        }
        // A page past the last is answered with S_FALSE, which is a success code and so not an
        // error to the caller.
        EXPECT_EQ(control->PrintPage(HandleToLong(dc), pages + 1), S_FALSE);
        EXPECT_EQ(control->EndPrinting(), S_OK);
        EXPECT_EQ(control->EndPrinting(), S_OK) << "twice is harmless";
        DeleteDC(dc);
        return pages;
    }

    // A double-click on a task's cell of an icon column of the tree window.
    void DoubleClickColumn(ITask* task, int column)
    {
        // The tree is a window of its own somewhere below the host, so the message goes to it
        // directly. A failed assertion in this helper leaves only the helper, and the test goes
        // on.
        HWND tree = FindDescendantByClass(host, TaskTreeWindow::WindowClassName);
        ASSERT_NE(tree, nullptr);
        LONG top = 0, bottom = 0;
        ASSERT_EQ(control->GetTaskTreeItemBounds(task, &top, &bottom), S_OK);
        // Horizontal middles of the four icon columns in pixels, indexed by the column argument.
        // Vertically the click goes to the middle of the row: bounds of 16 and 32 give 24, and the
        // header makes it 40. SendMessageW returns after the click is handled, so callers can
        // check its effects at once.
        const int centres[] = {15, 45, 77, 112}; // priority, link, notes, attachments
        // Bounds are measured below the tree's 16-pixel header.
        SendMessageW(tree, WM_LBUTTONDBLCLK, 0, MAKELPARAM(centres[column], (top + bottom) / 2 + 16));
    }

    HWND frame = nullptr;
    HWND host = nullptr;
    CComPtr<RuxGanttChartControl> control;
    Events events;
    // Null until SetUp has created it, which is what TearDown tests. The reference is held here by
    // hand and not by a smart pointer.
    DispatchEventSink<_IGanttChartControlEvents>* sink = nullptr;
    DWORD cookie = 0;
    // Removed with its contents when the fixture is destroyed, which is after TearDown has
    // released the control.
    QTemporaryDir folder;
    fs::path root;
};

int PdfPageCount(const std::string& pdf)
{
    // The last class keeps out the page tree's own "/Type /Pages" entry, which would add one to
    // the count. "/Type /Page" followed by a line break or a slash matches, with or without the
    // space in the middle.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST_F(ChartPrintingTest, PrintsEveryPageToAPdfInTheScaleAndFitModes)
{
    AddTasks(120);
    // The first two cases use the scale mode and the last two the fit mode. fitDown is checked
    // only for the third, where 1 page across and 2 down must give 2 pages.
    const struct {
        SHORT across;
        bool scale;
        SHORT fitDown;
    } cases[] = {{1, true, 1}, {2, true, 1}, {1, false, 2}, {3, false, 1}};
    // One control serves all cases, so every property is set in each round and nothing of the
    // round before decides the result. The PDF is written over each time.
    for (const auto& c : cases) {
        control->put_ScaleMode(c.scale ? VARIANT_TRUE : VARIANT_FALSE);
        control->put_PagesAcross(c.across);
        control->put_FitPagesAcross(c.across);
        control->put_FitPagesDown(c.fitDown);
        const fs::path file = root / "plan.pdf";
        const LONG pages = PrintToPdf(file);
        // Read only after PrintToPdf has returned, when the device context and the writer are both
        // gone and the file is complete.
        const std::string pdf = ReadAll(file);
        EXPECT_EQ(PdfPageCount(pdf), pages) << c.across << " " << c.scale;
        // Pages come in full rows, so with 3 across the total can be 3 or 6 but not 4.
        EXPECT_EQ(pages % c.across, 0);
        if (!c.scale && c.fitDown == 2) { // rows of 4 mm fill two pages down
            EXPECT_EQ(pages, c.fitDown * c.across);
        }
        // A4 in points.
        EXPECT_NE(pdf.find("/MediaBox [0 0 595"), std::string::npos);
    }
}

TEST_F(ChartPrintingTest, PreparePrintingFailures)
{
    QPdfWriter writer(QString::fromStdString((root / "x.pdf").string()));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    HDC dc = CreatePrinterDeviceContext(&writer);
    EXPECT_EQ(control->PreparePrinting(HandleToLong(dc), nullptr), E_POINTER);
    // Starts at a value no failure would leave by chance, so the zero below shows that
    // PreparePrinting clears the count itself when it fails.
    LONG pages = 7;
    control->put_ScaleMode(VARIANT_FALSE);
    // Nothing has been added yet, and the fit mode needs tasks. The same call in scale mode
    // succeeds further down, once there is one.
    EXPECT_EQ(control->PreparePrinting(HandleToLong(dc), &pages), E_FAIL) << "fit mode without tasks";
    EXPECT_EQ(pages, 0);
    control->put_ScaleMode(VARIANT_TRUE);
    control->put_PagesAcross(0); // read as one page
    Add(L"One");
    EXPECT_EQ(control->PreparePrinting(HandleToLong(dc), &pages), S_OK);
    EXPECT_EQ(pages, 1);
    // Page 0 lies before the first page and gets the same S_FALSE as a page past the last.
    EXPECT_EQ(control->PrintPage(HandleToLong(dc), 0), S_FALSE);
    control->EndPrinting();
    DeleteDC(dc);
}

TEST_F(ChartPrintingTest, ExportWritesTilesAndAPageThatShowsThem)
{
    AddTasks(80);
    control->put_HeaderText(CComBSTR(L"Head"));
    control->put_FooterText(CComBSTR(L"/p of /pc"));
    // Two pages across make the number of tiles even, which is checked below.
    control->put_PagesAcross(2);
    // An earlier export's tile goes, a file of the user's own stays.
    fs::create_directories(root / "plan & co_files");
    // The export numbers its tiles from 1, and this number is one it does not reach here. That the
    // file is gone afterwards therefore means it was deleted, not replaced.
    WritePicture(root / "plan & co_files" / "99.png", qRgb(1, 2, 3));
    std::ofstream(root / "plan & co_files" / "notes.txt") << "mine";

    // The space and the ampersand in the name have to survive in three places: the folder name,
    // the escaped title and the encoded picture addresses. The page is named after the picture,
    // "plan & co.html" for "plan & co.png".
    ASSERT_EQ(control->ExportToImage(CComBSTR((root / "plan & co.png").wstring().c_str()), CComBSTR(L".png")), S_OK);
    const std::string html = ReadAll(root / "plan & co.html");
    EXPECT_NE(html.find("<TITLE>plan &amp; co</TITLE>"), std::string::npos);
    const std::regex source("SRC=\"([^\"]+)\"");
    int tiles = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator(); ++it) {
        // Addresses in the page are percent-encoded and relative to it, so they are decoded, "%20"
        // becoming a space, and joined to the folder of the page. A tile that is missing or no
        // picture loads as a null image.
        const QString path = QUrl::fromPercentEncoding(QByteArray::fromStdString((*it)[1].str()));
        const QImage tile(QString::fromStdString(root.string()) + "/" + path);
        EXPECT_FALSE(tile.isNull()) << path.toStdString();
        ++tiles;
    }
    EXPECT_GE(tiles, 2);
    EXPECT_EQ(tiles % 2, 0);
    // A rough check that no tag is left open and that no text brought in a bracket of its own.
    EXPECT_EQ(std::count(html.begin(), html.end(), '<'), std::count(html.begin(), html.end(), '>'));
    EXPECT_FALSE(fs::exists(root / "plan & co_files" / "99.png"));
    EXPECT_TRUE(fs::exists(root / "plan & co_files" / "notes.txt"));
    // The templates are back.
    CComBSTR header, footer;
    control->get_HeaderText(&header);
    control->get_FooterText(&footer);
    EXPECT_STREQ(header.m_str, L"Head");
    EXPECT_STREQ(footer.m_str, L"/p of /pc");

    // No encoder for the extension: nothing written, the templates kept.
    EXPECT_EQ(control->ExportToImage(CComBSTR((root / "other.xyz").wstring().c_str()), CComBSTR(L".xyz")), E_FAIL);
    EXPECT_FALSE(fs::exists(root / "other.html"));
    // The getter writes a new string to the address it is given, so the first one is freed
    // beforehand.
    header.Empty();
    control->get_HeaderText(&header);
    EXPECT_STREQ(header.m_str, L"Head");
}

TEST_F(ChartPrintingTest, TimelineOnEveryPageOrTheFirstOnly)
{
    AddTasks(150);
    for (const bool every : {false, true}) {
        control->put_TimelineOnEveryPage(every ? VARIANT_TRUE : VARIANT_FALSE);
        // Each mode exports under its own name, so the tiles of one round cannot be mistaken for
        // those of the other.
        const std::string name = every ? "every" : "first";
        ASSERT_EQ(control->ExportToImage(CComBSTR((root / (name + ".png")).wstring().c_str()), CComBSTR(L".png")),
                  S_OK);
        const QString tiles = QString::fromStdString((root / (name + "_files")).string());
        // 150 tasks are too many for one page, so there is a second tile to look at.
        const QImage first(tiles + "/1.png"), second(tiles + "/2.png");
        ASSERT_FALSE(second.isNull()) << name;
        // The tree's header box, in the button face, sits in the tile's top left corner.
        const QRgb white = qRgb(255, 255, 255);
        // The first tile carries the header in both modes. The point lies 8 pixels down, halfway
        // into a header 16 pixels high.
        EXPECT_NE(first.pixel(3, 8), white) << name;
        // Compares two truth values: with every false the pixel must be white, with every true it
        // must not be.
        EXPECT_EQ(second.pixel(3, 8) != white, every) << name;
    }
}

TEST_F(ChartPrintingTest, SkinsAndBackgroundsApplyAndGo)
{
    const fs::path skin = root / "Skins" / "Red";
    fs::create_directories(skin);
    for (const char* part : {"BarLeft", "BarCenter", "BarRight", "GroupLeft", "GroupCenter", "GroupRight", "Milestone"})
        WritePicture(skin / (std::string(part) + ".bmp"), qRgb(255, 0, 0));
    const fs::path background = root / "back.png";
    WritePicture(background, qRgb(0, 160, 0), 400, 400);
    CComPtr<ITask> bar = Add(L"Bar");
    bar->put_StartDate(46076);
    bar->put_EndDate(46080);
    // The view starts two days before the bar does, so that the bar is inside the picture being
    // counted.
    control->ShowDate(46074);
    control->SetRedrawTree(VARIANT_TRUE); // lays the tree's rows out, which the chart's rows follow

    // Takes a new bitmap of the chart on each call, so a count shows the state at that moment. The
    // bitmap belongs to the caller and is deleted once its bytes are copied; PNG keeps the colours
    // exact for the test of each pixel.
    const auto countPixels = [&](auto&& test) {
        LONG handle = 0;
        EXPECT_EQ(control->GetCurrentGanttBitmap(&handle), S_OK);
        std::vector<BYTE> bytes;
        EXPECT_TRUE(SaveBitmapToMemory(HandleFromLong<HBITMAP>(handle), L"image/png", bytes));
        DeleteObject(HandleFromLong<HBITMAP>(handle));
        const QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += test(image.pixel(x, y)) ? 1 : 0;
        return count;
    };
    // Margins instead of exact colours, as drawing may blend the pictures. Pure red passes with
    // 255 against 60 and 40, while a grey of equal parts always fails. The background's green of
    // 160 passes the other test in the same way.
    const auto reddish = [](QRgb p) { return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 40; };
    const auto green = [](QRgb p) { return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60; };
    // The starting point: without a skin nothing in the chart counts as red, so a later red pixel
    // comes from the skin.
    EXPECT_EQ(countPixels(reddish), 0);

    // A folder named without its closing separator, in the other separator's style.
    std::wstring windowsStyle = skin.wstring();
    std::replace(windowsStyle.begin(), windowsStyle.end(), L'/', L'\\');
    EXPECT_EQ(control->SetSkin(CComBSTR(windowsStyle.c_str())), S_OK);
    EXPECT_GT(countPixels(reddish), 0);
    EXPECT_EQ(control->SetSkin(CComBSTR(L"")), S_OK);
    EXPECT_EQ(countPixels(reddish), 0);

    EXPECT_EQ(control->SetBackground(CComBSTR(background.wstring().c_str())), S_OK);
    // The picture is 400 by 400, so a background that is really painted covers far more than a few
    // stray pixels.
    EXPECT_GT(countPixels(green), 1000);
    // A file that is no picture removes the background, as an empty name does.
    std::ofstream(root / "broken.png") << "not a picture";
    EXPECT_EQ(control->SetBackground(CComBSTR((root / "broken.png").wstring().c_str())), S_OK);
    EXPECT_EQ(countPixels(green), 0);
}

TEST_F(ChartPrintingTest, IconColumnsCyclePriorityOpenLinksAndToggleNotes)
{
    CComPtr<ITask> task = Add(L"Linked");
    // A double-click moves on to the next priority, and from this value it goes round to none.
    task->put_Priority(static_cast<RuxPriority>(9));
    events.names.clear();
    DoubleClickColumn(task, 0);
    // Starts at a value other than the expected one, so a getter that wrote nothing would be
    // noticed.
    RuxPriority priority = pr1;
    task->get_Priority(&priority);
    EXPECT_EQ(priority, prNone);
    ASSERT_FALSE(events.names.empty());
    // Only the last event is compared, so others may come before it.
    EXPECT_EQ(events.names.back(), "TaskChanged " + std::to_string(tpPriority));

    RecordingLauncher launcher;
    // Declared after the launcher it refers to, so it is destroyed first and never points to a
    // launcher that is gone. The dialog provider below follows the same order.
    rux::shell::ScopedShellLauncher scoped(launcher);
    task->CreateLink(CComBSTR(L"Site"), CComBSTR(L"https://example.org/plan"), CComBSTR(L""));
    DoubleClickColumn(task, 1);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], QUrl("https://example.org/plan"));

    // A program the document names runs only with the user's say, its
    // arguments apart from its name; declined, it cannot be executed.
    RecordingDialogs dialogs;
    rux::win::ScopedDialogProvider scopedDialogs(dialogs);
    // The double-click now acts on this link, and the web address set before is no longer opened.
    task->CreateLink(CComBSTR(L"Tool"), CComBSTR(L"/bin/true"), CComBSTR(L"--flag"));
    DoubleClickColumn(task, 1);
    EXPECT_EQ(launcher.programsAsked, 1);
    EXPECT_EQ(launcher.askedArguments, QStringList{"--flag"});
    // Declining counts as a failure to open, so the control reports it, with the arguments put
    // behind the name after a space.
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"Cannot execute - /bin/true --flag"});
    // A link nothing opens is told once, by the control.
    launcher.opens = false;
    dialogs.messages.clear();
    task->CreateLink(CComBSTR(L"Site"), CComBSTR(L"https://example.org/plan"), CComBSTR(L""));
    DoubleClickColumn(task, 1);
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"Cannot execute - https://example.org/plan"});
    // The launcher's own notice must stay unused, or the user would be told twice about the same
    // link.
    EXPECT_EQ(launcher.reported, 0);

    // An empty ink note alone does not open the notes window; text notes do.
    events.names.clear();
    CComPtr<IAttributes> attributes;
    task->get_Attributes(&attributes);
    attributes->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L"AAUcA4CABA=="));
    // Counts anew on each call, as the lambda holds the events by reference. The second count of 1
    // therefore also covers the double-click that had to do nothing.
    const auto toggles = [&] { return std::count(events.names.begin(), events.names.end(), "ToggleNotesWnd"); };
    DoubleClickColumn(task, 2);
    EXPECT_EQ(toggles(), 0);
    task->put_Notes(CComBSTR(L"Call the supplier"));
    DoubleClickColumn(task, 2);
    EXPECT_EQ(toggles(), 1);
}

} // namespace

namespace {

TEST_F(ChartPrintingTest, TemplatesAddTheirTasksAndUnreadableOnesChangeNothing)
{
    Add(L"Existing");
    const std::string xml = "<project><tasks><task id='1' name='T1' start='13/4/2007'/>"
                            "<task id='2' name='T2' start='16/4/2007'/></tasks></project>";
    std::vector<std::uint8_t> document{0xFF, 0xFE}; // UTF-16LE with its mark
    // Low byte first, so '<' becomes 0x3C 0x00. A zero high byte is right only while the text
    // above stays plain ASCII.
    for (const char c : xml) {
        document.push_back(static_cast<std::uint8_t>(c));
        document.push_back(0);
    }
    const fs::path package = root / "move.gtp";
    rux::zip::ZipWriter zip;
    ASSERT_TRUE(zip.Create(package));
    ASSERT_TRUE(zip.AddEntry("Document.xml", document));
    // The package has to be finished on disk before LoadTemplate opens it.
    ASSERT_TRUE(zip.Commit());

    // The names of the task tree window's rows.
    const auto names = [&] {
        std::vector<std::wstring> found;
        // Reads the rows from the tree window and not from the project, so the test also shows
        // that the window followed the change.
        TaskTreeModel& rows = control->TreeWindow().Tree();
        for (int row = 0; row < rows.RowCount(); ++row)
            found.emplace_back(rows.Row(row).Name());
        return found;
    };
    EXPECT_EQ(control->LoadTemplate(CComBSTR(package.wstring().c_str()), 46076, VARIANT_FALSE), S_OK);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Existing", L"T1", L"T2"}));
    // The caller hears S_OK whatever the file held; the project stays as it was.
    std::ofstream(root / "broken.gtp") << "no package";
    EXPECT_EQ(control->LoadTemplate(CComBSTR((root / "broken.gtp").wstring().c_str()), 46076, VARIANT_FALSE), S_OK);
    // Still Existing, T1 and T2: the unreadable file neither added a row nor removed one. The
    // return value cannot show this, so the rows are counted.
    EXPECT_EQ(names().size(), 3u);
}

} // namespace

} // namespace rux::control
