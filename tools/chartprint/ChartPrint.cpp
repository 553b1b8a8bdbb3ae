// Prints the sample project through the chart control, created by its ProgID
// from the chart library's module, to an A4 PDF, and exports it as picture
// tiles with an HTML page that shows them.

#include "tools/panes/SampleProject.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/host/ControlHost.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QPageLayout>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>

namespace {

// Hosts the chart control in a frame window without a visible desktop, fills its task tree with
// the sample project, then prints it to a PDF and exports it as pictures. Printing goes through a
// device context laid over a PDF writer, which the control draws on one page at a time. The
// environment has to be set before the application object and the control exist, and the control's
// interfaces are released before the frame is destroyed.
HWND CreateFrame()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"RuxPrint.Frame";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RuxPrint.Frame", L"Sample project", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200,
                           420, nullptr, nullptr, nullptr, nullptr);
}

bool PrintToPdf(IGanttChartControl* control, const char* path)
{
    // The device context draws into this writer, so the writer has to stay alive until the context
    // has been deleted.
    QPdfWriter writer(QString::fromLocal8Bit(path));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    writer.setResolution(300);
    writer.setTitle("Sample project");
    HDC dc = CreatePrinterDeviceContext(&writer);
    LONG pages = 0;
    // PreparePrinting reports the number of pages for this device, so page size and resolution are
    // set on the writer beforehand.
    if (dc == nullptr || FAILED(control->PreparePrinting(HandleToLong(dc), &pages)))
        return false;
    // Pages are numbered from 1, so the last one printed is the count itself. StartPage and
    // EndPage enclose the control's drawing for each page.
    for (LONG page = 1; page <= pages; ++page) {
        StartPage(dc);
        control->PrintPage(HandleToLong(dc), page);
        EndPage(dc);
    }
    control->EndPrinting();
    DeleteDC(dc);
    std::printf("%s: %ld pages\n", path, static_cast<long>(pages));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: chart_print <file.pdf> <file.png>\n");
        return 2;
    }
    // Qt chooses its platform plugin while QApplication is being constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A registry folder named by the caller wins; the one fixed at build time is used only when
    // none is set. It is where the control's ProgID is looked up.
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr)
        setenv("RUX_REGISTRY_DIR", RUX_BUILD_REGISTRY_DIR, 1);
    QApplication application(argc, argv);
    HWND frame = CreateFrame();
    RECT client{};
    GetClientRect(frame, &client);
    CComPtr<IGanttChartControl> control;
    HWND host = nullptr;
    const HRESULT created = ControlHost::Create(frame, client, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                                uuidof<IGanttChartControl>(), reinterpret_cast<void**>(&control),
                                                &host);
    if (FAILED(created)) {
        std::fprintf(stderr, "chart_print: the chart control cannot be created (0x%08x)\n", unsigned(created));
        return 1;
    }
    CComPtr<ITaskTree> tree;
    control->get_TaskTree(&tree);
    rux::panes::BuildSample(tree);
    control->put_Title(CComBSTR(L"Office move"));
    CComPtr<IChartPrintSettings> settings;
    // The header is optional: if the control does not offer the settings interface, the project is
    // printed without this text.
    if (SUCCEEDED(control->QueryInterface(uuidof<IChartPrintSettings>(), reinterpret_cast<void**>(&settings))))
        settings->put_HeaderText(CComBSTR(L"Office move/nPrinted plan"));
    QApplication::processEvents();

    int result = 0;
    // A failure here does not end the run. The export is still tried, and the exit status is 1 if
    // either of the two failed.
    if (!PrintToPdf(control, argv[1])) {
        std::fprintf(stderr, "chart_print: could not print to %s\n", argv[1]);
        result = 1;
    }
    const std::wstring picture = QString::fromLocal8Bit(argv[2]).toStdWString();
    if (FAILED(control->ExportToImage(CComBSTR(picture.c_str()), CComBSTR(L".png")))) {
        std::fprintf(stderr, "chart_print: could not export to %s\n", argv[2]);
        result = 1;
    }
    // Left to their destructors, these pointers would be released only at the end of main, after
    // the frame holding the control had been destroyed.
    settings.Release();
    tree.Release();
    control.Release();
    DestroyWindow(frame);
    return result;
}
