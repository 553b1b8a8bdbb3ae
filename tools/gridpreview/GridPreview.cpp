// grid_preview [--save <file.png>]: the simple grid with some rows as the task
// properties pages fill it, the edit box open on one cell; shown in a window,
// or saved as the picture a user would see.

#include "controls/simplegrid/RuxSimpleGridControl.h"

#include "platform/com/DispatchEventSink.h"
#include "platform/oleaut/ComBstr.h"
#include "platform/win/Window.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using rux::simplegrid::RuxSimpleGridControl;

// Lists for the type column, the edit box for the lag column.
struct PreviewContainer : _ISimpleGridControlEventsHandler {
    // Columns count from zero and the row is ignored, so column 0, the task name, gets etNone in
    // every row.
    HRESULT QueryCellEditor(LONG, LONG column, SHORT* kind) override
    {
        *kind = column == 1 ? etCombo : column == 2 ? etEdit : etNone;
        return S_OK;
    }
    // The ids follow the order of the array, so id 2 stands for "Finish to finish". The smart
    // pointer gives back the reference that QueryInterface adds.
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
    windowClass.lpszClassName = L"RuxGridPreview.Host";
    // A window class may name a system colour in place of a brush, as the colour's index plus one.
    windowClass.hbrBackground = HandleFromNumber<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RuxGridPreview.Host", L"Predecessors", style | WS_VISIBLE, 0, 0, 440, 250, nullptr,
                           nullptr, nullptr, nullptr);
}

// Sets the columns up first, then adds the rows one at a time.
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
        // The new row is taken to be the last one, so its index is the count read after the
        // insertion less one: with 3 rows it is row 2.
        LONG last = 0;
        grid.get_RowCount(&last);
        for (LONG column = 0; column < 3; ++column)
            grid.put_CellText(last - 1, column, CComBSTR(row[column]));
    }
}

// With no path the window stays until the event loop ends; with a path the frame is grabbed once
// and no loop runs. The result becomes the exit code of the program.
int ShowOrSave(const char* path)
{
    // A popup has no caption or border, so the grid keeps an even margin of 10 in the picture: 440
    // - 430 across and 250 - 240 down.
    HWND host = CreateHostWindow(path == nullptr ? WS_OVERLAPPEDWINDOW : WS_POPUP);
    CComPtr<RuxSimpleGridControl> grid = MakeComObject<RuxSimpleGridControl>();
    PreviewContainer container;
    auto* sink = DispatchEventSink<_ISimpleGridControlEvents>::Create(container);
    CComPtr<IConnectionPoint> point;
    grid->FindConnectionPoint(uuidof<_ISimpleGridControlEvents>(), &point);
    DWORD cookie = 0;
    // The sink is connected before the editor opens, so that the container can answer which editor
    // the cell takes.
    point->Advise(sink, &cookie);
    grid->put_Editable(VARIANT_TRUE);
    grid->CreateControlWindow(host, RECT{10, 10, 430, 240});
    FillRows(*grid);
    // Row 2, column 2 is the lag "1 w" of the third row, a cell for which the container answers
    // etEdit.
    grid->put_SelectedRow(2);
    grid->put_SelectedCol(2);
    grid->OpenEditor();
    // Saving runs no event loop, so waiting events, painting among them, are handled here before
    // the grab.
    QApplication::processEvents();

    int result = 0;
    if (path == nullptr) {
        result = QApplication::exec();
    } else if (!rux::win::FindWindowObject(host)->frame->grab().save(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "grid_preview: could not save %s\n", path);
        result = 1;
    }
    // The container is a local, so the sink is cut off from the grid and from the container before
    // either goes away.
    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
    grid.Release();
    // In window mode the user may have closed the host already, which leaves nothing to destroy.
    if (IsWindow(host))
        DestroyWindow(host);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const bool save = argc == 3 && std::strcmp(argv[1], "--save") == 0;
    if (argc != 1 && !save) {
        std::fprintf(stderr, "usage: grid_preview [--save <file.png>]\n");
        return 2;
    }
    // Qt picks its platform when the application object is built, so this has to come before it.
    // Showing a window still needs a real display.
    if (save && std::getenv("DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // mkdtemp writes the final name over the X's, so this is a writable array and not a pointer to
    // a literal. A registry folder that is already named keeps its place, and then no folder is
    // made.
    char registry[] = "/tmp/grid_preview_registry_XXXXXX";
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr && mkdtemp(registry) != nullptr)
        setenv("RUX_REGISTRY_DIR", registry, 1);
    QApplication application(argc, argv);
    return ShowOrSave(save ? argv[2] : nullptr);
}
