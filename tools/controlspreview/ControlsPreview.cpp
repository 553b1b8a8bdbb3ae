// controls_preview [--save <file.png>]: the small controls side by side: the
// simple grid with some rows as the task properties pages fill it and its edit
// box open on one cell, and the month calendar with a selected day and marked
// days; shown in a window, or saved as the picture a user would see.

#include "app/options/monthcalendar/MonthCalendarCtrl.h"
#include "controls/simplegrid/RuxSimpleGridControl.h"

#include "platform/com/DispatchEventSink.h"
#include "platform/oleaut/ComBstr.h"
#include "platform/oleaut/OleDate.h"
#include "platform/win/Window.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using rux::simplegrid::RuxSimpleGridControl;

// Lists for the type column, the edit box for the lag column.
struct PreviewContainer : _ISimpleGridControlEventsHandler {
    HRESULT QueryCellEditor(LONG, LONG column, SHORT* kind) override
    {
        *kind = column == 1 ? etCombo : column == 2 ? etEdit : etNone;
        return S_OK;
    }
    HRESULT InitComboEditor(LONG, LONG, IDispatch* params) override
    {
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
    windowClass.hbrBackground = HandleFromNumber<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RuxControlsPreview.Host", L"Controls", style | WS_VISIBLE, 0, 0, 700, 250, nullptr,
                           nullptr, nullptr, nullptr);
}

void FillRows(RuxSimpleGridControl& grid)
{
    const wchar_t* headers[] = {L"Task", L"Type", L"Lag"};
    const LONG widths[] = {180, 130, 80};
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
        grid.InsertRow(-1);
        LONG last = 0;
        grid.get_RowCount(&last);
        for (LONG column = 0; column < 3; ++column)
            grid.put_CellText(last - 1, column, CComBSTR(row[column]));
    }
}

int ShowOrSave(const char* path)
{
    HWND host = CreateHostWindow(path == nullptr ? WS_OVERLAPPEDWINDOW : WS_POPUP);
    CComPtr<RuxSimpleGridControl> grid = MakeComObject<RuxSimpleGridControl>();
    PreviewContainer container;
    auto* sink = DispatchEventSink<_ISimpleGridControlEvents>::Create(container);
    CComPtr<IConnectionPoint> point;
    grid->FindConnectionPoint(uuidof<_ISimpleGridControlEvents>(), &point);
    DWORD cookie = 0;
    point->Advise(sink, &cookie);
    grid->put_Editable(VARIANT_TRUE);
    grid->CreateControlWindow(host, RECT{10, 10, 430, 240});
    FillRows(*grid);
    grid->put_SelectedRow(2);
    grid->put_SelectedCol(2);
    grid->OpenEditor();

    // Weekends shaded, the 1st and 15th marked, as the calendar page shows working days.
    rux::monthcalendar::MonthCalendarCtrl calendar(rux::CurrentLocale()->Profile());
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
    QApplication::processEvents();

    int result = 0;
    if (path == nullptr) {
        result = QApplication::exec();
    } else if (!rux::win::FindWindowObject(host)->frame->grab().save(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "controls_preview: could not save %s\n", path);
        result = 1;
    }
    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
    grid.Release();
    if (IsWindow(host))
        DestroyWindow(host);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const bool save = argc == 3 && std::strcmp(argv[1], "--save") == 0;
    if (argc != 1 && !save) {
        std::fprintf(stderr, "usage: controls_preview [--save <file.png>]\n");
        return 2;
    }
    if (save && std::getenv("DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    char registry[] = "/tmp/controls_preview_registry_XXXXXX";
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr && mkdtemp(registry) != nullptr)
        setenv("RUX_REGISTRY_DIR", registry, 1);
    QApplication application(argc, argv);
    return ShowOrSave(save ? argv[2] : nullptr);
}
