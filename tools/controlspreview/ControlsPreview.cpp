// controls_preview [--save <file.png>]: the small controls side by side: the
// simple grid with some rows as the task properties pages fill it and its edit
// box open on one cell, the month calendar with a selected day and marked
// days, date fields (one blank), a masked time field, the combo box with icons
// and colours beside a colour swatch, the note pane's tab strip, and a
// splitter over a folder tree and a template list showing a picture tip;
// shown in a window, or saved as the picture a user would see.

#include "common/settings/ApplicationProfile.h"
#include "controls/combobox/ColorSwatch.h"
#include "controls/combobox/MultiColumnComboBox.h"
#include "controls/datetimefield/RuxDateTimeCtrl.h"
#include "controls/maskededit/CmEdit.h"
#include "controls/monthcalendar/MonthCalendarCtrl.h"
#include "controls/picturetip/TitleTipListBox.h"
#include "controls/simplegrid/RuxSimpleGridControl.h"
#include "controls/splitter/SplitterControl.h"
#include "controls/tabstrip/CSimpleTabControl.h"
#include "platform/controls/ImageList.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/gdi/devices/GdiInterop.h"

#include "platform/dispatch/DispatchEventSink.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/windows/Window.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using rux::common::ApplicationProfile;

namespace {

using rux::simplegrid::RuxSimpleGridControl;

// Lists for the type column, the edit box for the lag column.
struct PreviewContainer : _ISimpleGridControlEventsHandler {
    // The row plays no part in the choice. Columns count from 0, so 1 is Type and 2 is Lag as
    // FillRows sets them up, and the task name in column 0 gets no editor.
    HRESULT QueryCellEditor(LONG, LONG column, SHORT* kind) override
    {
        *kind = column == 1 ? etCombo : column == 2 ? etEdit : etNone;
        return S_OK;
    }
    HRESULT InitComboEditor(LONG, LONG, IDispatch* params) override
    {
        // The grid passes the list as a plain IDispatch, so the interface that takes entries has
        // to be asked for. Each entry's id is its position in the array, from 0 to 3.
        CComPtr<ISimpleGridComboParam> combo;
        params->QueryInterface(ISimpleGridComboParam::iid, reinterpret_cast<void**>(&combo));
        const wchar_t* types[] = {L"Finish to start", L"Start to start", L"Finish to finish", L"Start to finish"};
        for (LONG id = 0; id < 4; ++id)
            combo->AddItem(id, CComBSTR(types[id]));
        return S_OK;
    }
};

HWND CreateHostWindow(DWORD style)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"RuxControlsPreview.Host";
    // Windows takes a system colour as a class background when its index plus one stands in for
    // the brush handle; the added one keeps index 0 distinct from no brush at all.
    windowClass.hbrBackground = HandleFromNumber<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RuxControlsPreview.Host", L"Controls", style | WS_VISIBLE, 0, 0, 960, 560, nullptr,
                           nullptr, nullptr, nullptr);
}

void FillRows(RuxSimpleGridControl& grid)
{
    const wchar_t* headers[] = {L"Task", L"Type", L"Lag"};
    const LONG widths[] = {180, 130, 80};
    // The column count is set first, because the headers and widths below address columns by
    // index.
    grid.put_ColCount(3);
    for (LONG column = 0; column < 3; ++column) {
        grid.put_ColHeaders(column, CComBSTR(headers[column]));
        grid.put_ColWidths(column, widths[column]);
    }
    const wchar_t* rows[][3] = {
        {L"Gather requirements", L"Finish to start", L"0 d"},
        {L"Draft the plan", L"Start to start", L"2 d"},
        {L"Review with the team, then sign off the budget", L"Finish to finish", L"1 w"},
        {L"Order the materials", L"Finish to start", L"0 d"},
        {L"Prepare the site", L"Finish to start", L"3 d"},
        {L"Build", L"Start to finish", L"0 d"},
        {L"Inspect", L"Finish to start", L"1 d"},
        {L"Hand over", L"Finish to start", L"0 d"},
    };
    for (const auto& row : rows) {
        // The row is taken to be appended at the end: the count is read back and the cells go into
        // the last row, so a count of 3 means writing to row 2.
        grid.InsertRow(-1);
        LONG last = 0;
        grid.get_RowCount(&last);
        for (LONG column = 0; column < 3; ++column)
            grid.put_CellText(last - 1, column, CComBSTR(row[column]));
    }
}

// The template list: each template's preview is a small picture of its own.
class TemplateList : public rux::picturetip::TitleTipListBox {
public:
    using TitleTipListBox::TitleTipListBox;
    HBITMAP GetTipBitmap(const std::wstring& text) override
    {
        // A new QImage holds undefined pixels. The gradient is painted over the whole rectangle
        // first, so none of them can show through.
        QImage picture(320, 200, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 200);
        sky.setColorAt(0, QColor(70, 120, 190));
        sky.setColorAt(1, QColor(220, 230, 245));
        painter.fillRect(picture.rect(), sky);
        // Each bar is moved 40 right and 28 down from the one before. The last, with bar at 4,
        // starts at 190, 152 and ends at 280, 168, just above the text that begins at 170.
        for (int bar = 0; bar < 5; ++bar)
            painter.fillRect(30 + bar * 40, 40 + bar * 28, 90, 16, QColor(240, 170, 60));
        painter.setPen(Qt::white);
        painter.drawText(QRect(10, 170, 300, 24), Qt::AlignLeft, QString::fromStdWString(text));
        return rux::gdi::CreateBitmapFromImage(picture);
    }
    bool CanShowTip() override { return true; }
};

// Coloured dots for the combo box's entries.
HIMAGELIST MakeDots()
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 3, 1);
    // The strip is three cells of 16 pixels side by side. ImageList_Add divides a bitmap by the
    // list's image width, so this one call adds images 0, 1 and 2.
    QImage strip(48, 16, QImage::Format_ARGB32);
    // The new image's pixels are undefined until filled, and the area around each dot has to be
    // transparent.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(46, 160, 67), QColor(230, 160, 30), QColor(210, 60, 50)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(colours[i]);
        painter.setPen(Qt::NoPen);
        // The dot is 10 wide with a margin of 3 on each side of its cell. For i at 2 it runs from
        // 35 to 45, inside the third cell from 32 to 48, so no dot spills into its neighbour.
        painter.drawEllipse(QRectF(i * 16 + 3, 3, 10, 10));
    }
    // Painting is ended before the strip is converted, so the image is no longer in use by a
    // painter when its pixels are read.
    painter.end();
    ImageList_Add(list, rux::gdi::CreateBitmapFromImage(strip), nullptr);
    return list;
}

// The parent owns the label and deletes it. The explicit show is needed because Qt keeps a child
// hidden when it is added to a parent that is already visible.
QLabel* Caption(QWidget* parent, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->move(x, y);
    label->show();
    return label;
}

// The small controls of the dialogs and panes, placed on the right and below.
struct SmallControls {
    // Builds the controls as children of the given area, which owns them and deletes them with
    // itself. This object keeps only what is needed later: the date field wrappers, the profile,
    // the image list and plain pointers to the splitter and the template list.
    explicit SmallControls(QWidget* area)
        : profile(L"Rux20", L"Controls Preview"), start([] { return 45000.0; }), finish([] { return 45000.0; })
    {
        Caption(area, "Start", 705, 12);
        auto* startPicker = new rux::dialogs::DateTimeControl(DTS_SHORTDATEFORMAT, area);
        startPicker->setGeometry(705, 30, 240, 26);
        start.Attach(startPicker);
        start.dateFormat = 1;
        start.SetDateShown();
        start.LoadDate({45000.0});
        Caption(area, "Finish (several dates)", 705, 62);
        auto* finishPicker = new rux::dialogs::DateTimeControl(DTS_SHORTDATEFORMAT, area);
        finishPicker->setGeometry(705, 80, 240, 26);
        finish.Attach(finishPicker);
        finish.SetEmpty();

        Caption(area, "Working from", 705, 112);
        auto* hours = new rux::maskededit::CmEdit(area);
        hours->setGeometry(705, 130, 100, 26);
        hours->Init(L"[012][0-9]:[0][0]", L"08");

        Caption(area, "Priority", 705, 162);
        auto* priority = new rux::combobox::MultiColumnComboBox(area);
        priority->setGeometry(705, 180, 200, 26);
        // Kept in a member as well as given to the combo box, since the destructor has to free it.
        dots = MakeDots();
        priority->imageList = dots;
        priority->SetColumnCount(1);
        priority->addItems(
            {QStringLiteral("(several)"), QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")});
        // Entry 0, the one for several values, gets no icon. The other entries are one ahead of
        // their images, so entry 3, High, shows image 2, the red dot.
        for (int item = 1; item < 4; ++item)
            priority->SetItemImage(item, item - 1);
        priority->SetItemBold(3, true);
        priority->SetItemTextColor(3, 0x0000C0);
        priority->setCurrentIndex(3);
        auto* swatch = new rux::combobox::ColorSwatch(area);
        swatch->setGeometry(915, 180, 30, 26);

        auto* strip = new rux::tabstrip::CSimpleTabControl(area);
        strip->setGeometry(10, 255, rux::tabstrip::CSimpleTabControl::StripWidth, 290);
        auto* note = new QTextEdit(area);
        note->setGeometry(35, 255, 395, 290);
        note->setPlainText(QStringLiteral("Call the supplier before ordering the materials.\n\n"
                                          "The site is closed on the first Monday of the month."));

        auto* folders = new QTreeWidget(area);
        folders->setHeaderHidden(true);
        for (const char* name : {"Templates", "Skins", "Backgrounds"})
            new QTreeWidgetItem(folders, {QString::fromLatin1(name)});
        auto* templates = new TemplateList(area);
        for (const char* name : {"Office move with furniture, network and telephones", "Product launch, three markets",
                                 "House extension with planning permission", "Conference"})
            templates->addItem(QString::fromLatin1(name));
        // The splitter receives the address of the profile member, so this object must not be
        // moved or copied while the splitter is in use.
        splitter = new rux::splitter::SplitterControl(&profile, 103, 60, 60, area);
        splitter->Create(rux::splitter::SplitterControl::HorizontalStyle | rux::splitter::SplitterControl::BorderStyle,
                         folders, templates, QRect(445, 255, 245, 290));
        list = templates;
        // Children added after their parent was shown stay hidden until shown themselves. Only
        // direct children are taken, which includes whatever the area already held, while widgets
        // inside another control are left to that control.
        for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
    }
    // In ShowOrSave this runs when the function returns, after the host window has been destroyed,
    // so the combo box is no longer drawing with the list.
    ~SmallControls() { ImageList_Destroy(dots); }

    // Rests the mouse on the first template, as a user does to see its picture.
    void ShowTip()
    {
        list->setFocus();
        // The item's rectangle is known only once the list has been laid out, which is why the
        // caller processes events before calling this.
        const QPoint at = list->visualItemRect(list->item(0)).center();
        list->TrackTip(at.x(), at.y());
    }

    ApplicationProfile profile;
    rux::datetimefield::RuxDateTimeCtrl start;
    rux::datetimefield::RuxDateTimeCtrl finish;
    HIMAGELIST dots = nullptr;
    // Both pointers refer to widgets owned by their Qt parents, so they must not be deleted here
    // or used after the host window is gone.
    rux::splitter::SplitterControl* splitter = nullptr;
    TemplateList* list = nullptr;
};

// The window's picture with the picture tip, a window of its own, where it stands.
QPixmap Screenshot(QWidget* window, const SmallControls& controls)
{
    // Grabbing a widget draws it and its children but not other top-level windows, so the tip has
    // to be painted on top separately.
    QPixmap picture = window->grab();
    auto& tip = controls.list->Tip();
    if (tip.isVisible()) {
        QPainter painter(&picture);
        // The tip's position is in screen coordinates and has to be made relative to the window.
        // With the window at 100, 50 and the tip at 300, 200, it is drawn at 200, 150 in the
        // picture.
        painter.drawPixmap(window->mapFromGlobal(tip.geometry().topLeft()), tip.grab());
    }
    return picture;
}

// A null path means an ordinary framed window that runs until it is closed; otherwise a frameless
// one is built, grabbed and saved. The setup in between is the same for both, so the saved picture
// shows what the window would.
int ShowOrSave(const char* path)
{
    HWND host = CreateHostWindow(path == nullptr ? WS_OVERLAPPEDWINDOW : WS_POPUP);
    CComPtr<RuxSimpleGridControl> grid = MakeComObject<RuxSimpleGridControl>();
    // The sink forwards the grid's events to this local object, so it has to be disconnected
    // before the function returns.
    PreviewContainer container;
    auto* sink = DispatchEventSink<_ISimpleGridControlEvents>::Create(container);
    CComPtr<IConnectionPoint> point;
    grid->FindConnectionPoint(uuidof<_ISimpleGridControlEvents>(), &point);
    DWORD cookie = 0;
    // The connection has to stand before the editor is opened, because the container answers which
    // editor a cell gets. The cookie is needed to end the connection later.
    point->Advise(sink, &cookie);
    grid->put_Editable(VARIANT_TRUE);
    grid->CreateControlWindow(host, RECT{10, 10, 430, 240});
    FillRows(*grid);
    // OpenEditor takes no cell, so the selection decides where it opens. Row 2, column 2 is the
    // Lag cell of the third task, holding 1 w, for which the container answers with the edit box.
    grid->put_SelectedRow(2);
    grid->put_SelectedCol(2);
    grid->OpenEditor();

    // Weekends shaded, the 1st and 15th marked, as the calendar page shows working days.
    rux::monthcalendar::MonthCalendarCtrl calendar(rux::CurrentLocale()->Profile());
    // The result is 0 for an ordinary day, 1 for a weekend, 2 for a marked weekend day and 3 for a
    // marked weekday. Weekdays 1 and 7 count as the weekend, so a 15th with weekday 7 gives 2, and
    // one with weekday 4 gives 3.
    calendar.SetDayStateCallback([](const rux::monthcalendar::CalendarDate& date) -> int {
        const int weekday = rux::monthcalendar::WeekdayOf(date.value);
        SYSTEMTIME day{};
        VariantTimeToSystemTime(date.value, &day);
        const bool marked = day.wDay == 1 || day.wDay == 15;
        const bool weekend = weekday == 1 || weekday == 7;
        return weekend ? (marked ? 2 : 1) : (marked ? 3 : 0);
    });
    calendar.Create(host, RECT{445, 10, 690, 240}, WS_VISIBLE | WS_BORDER | rux::monthcalendar::MCS_TODAYBUTTON, 10322);
    calendar.SizeToContent();
    // The small controls are Qt widgets, so they are placed straight on the host's client widget,
    // the same surface in which the grid and calendar were created by window handle.
    QWidget* area = rux::win::FindWindowObject(host)->client;
    SmallControls controls(area);
    // Gives the list its layout before ShowTip asks for the first item's position; the second
    // round lets the tip appear and paint before the picture is taken.
    QApplication::processEvents();
    controls.ShowTip();
    QApplication::processEvents();

    int result = 0;
    if (path == nullptr) {
        result = QApplication::exec();
    } else if (!Screenshot(rux::win::FindWindowObject(host)->frame, controls).save(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "controls_preview: could not save %s\n", path);
        result = 1;
    }
    // Taken down from the outside in: the grid stops sending events, the sink lets go of the
    // container, and only then are the sink and the grid released.
    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
    grid.Release();
    // In window mode the user has usually closed the window already, so it is destroyed here only
    // if it still exists.
    if (IsWindow(host))
        DestroyWindow(host);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Only two forms are accepted: no arguments, or exactly --save with a file name. The rest
    // prints the usage and returns 2.
    const bool save = argc == 3 && std::strcmp(argv[1], "--save") == 0;
    if (argc != 1 && !save) {
        std::fprintf(stderr, "usage: controls_preview [--save <file.png>]\n");
        return 2;
    }
    // Offscreen drawing is chosen only for saving without an X display; a window to be looked at
    // needs a real one. It has to be set before QApplication is constructed.
    if (save && std::getenv("DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This is an array and not a pointer to a literal because mkdtemp writes the final name into
    // it. The test for the variable comes first in the condition, so no folder is made when the
    // caller has already named a registry.
    char registry[] = "/tmp/controls_preview_registry_XXXXXX";
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr && mkdtemp(registry) != nullptr)
        setenv("RUX_REGISTRY_DIR", registry, 1);
    QApplication application(argc, argv);
    return ShowOrSave(save ? argv[2] : nullptr);
}
