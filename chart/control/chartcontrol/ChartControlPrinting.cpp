// The chart control's printing, picture export, skins and backgrounds.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"

#include "chart/control/chartcontrol/printing/ImageExportFiles.h"
#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "platform/files/AtomicFile.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/win/windows/WindowApi.h"

#include <algorithm>

namespace rux::control {

namespace {

// Bar pictures are a bar's height; a background is tiled over the desktop, so
// a picture the size of the largest screens is enough. Larger ones would take
// seconds and gigabytes to decode and tile.
constexpr PictureLimits kSkinPartLimits{1024, 1024LL * 1024};
constexpr PictureLimits kBackgroundLimits{8192, 7680LL * 4320};

// The order matters: SetSkin loads the files by index and passes them on as seven positional
// arguments, so a name moved here puts the wrong picture on a bar. Its array and loop use the
// literal 7 and must change with this list.
constexpr const wchar_t* kSkinParts[] = {L"BarLeft.bmp",     L"BarCenter.bmp",  L"BarRight.bmp", L"GroupLeft.bmp",
                                         L"GroupCenter.bmp", L"GroupRight.bmp", L"Milestone.bmp"};

// The length is passed along so that a text with an embedded null character is copied whole; a
// null string becomes an empty one.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str != nullptr ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

LONG ClientWidth(HWND window)
{
    // Starts as all zeros, so a missing window counts as width 0 instead of leaving the value
    // undefined.
    RECT client{};
    if (window != nullptr)
        GetClientRect(window, &client);
    return client.right - client.left;
}

// A skin folder named with either separator, with or without a closing one.
std::wstring SkinPartPath(const std::wstring& folder, const wchar_t* part)
{
    // Without a folder the bare file name is returned, which also keeps back() below from being
    // called on an empty string.
    if (folder.empty())
        return part;
    std::wstring path = folder;
    std::replace(path.begin(), path.end(), L'\\', L'/');
    if (path.back() != L'/')
        path += L'/';
    return path + part;
}

// Print settings keep their value; the layout reads them as at least one page.
ChartPrintSettings SettingsOf(SHORT across, SHORT fitAcross, SHORT fitDown, VARIANT_BOOL scale, VARIANT_BOOL every)
{
    return {across, fitAcross, fitDown, scale == VARIANT_TRUE, every == VARIANT_TRUE};
}

} // namespace

// Takes a snapshot of the settings, texts and tree rows for the printer. PreparePrinting builds a
// new one on each call, so a later change to the header or the tree shows only after printing is
// prepared again.
ChartPrintJob RuxGanttChartControl::PrintJob()
{
    ChartPrintJob job;
    job.settings = SettingsOf(pagesAcross_, fitPagesAcross_, fitPagesDown_, scaleMode_, timelineOnEveryPage_);
    job.frame = printFrame_ == VARIANT_TRUE;
    job.header = Text(headerText_);
    job.footer = Text(footerText_);
    job.title = Text(title_);
    const LONG tree = ClientWidth(treeWindow_.Window());
    const LONG chart = ClientWidth(paneHost_);
    // The tree's share of the combined width: 300 pixels of tree beside 900 of chart give 0.25.
    // The cast prevents an integer division, which would give 0 here, and the test avoids dividing
    // by zero when neither window has a width.
    job.treeRatio = tree + chart > 0 ? static_cast<double>(tree) / (tree + chart) : 0;
    TaskTreeModel& model = treeWindow_.Tree();
    const int rows = model.RowCount();
    job.tasks.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int row = 0; row < rows; ++row) {
        TaskTreeItem& item = model.Row(row);
        // Rows without a task are left out, so the job can hold fewer entries than the tree has
        // rows, and an index into job.tasks is not a row number.
        if (item.Task() == nullptr)
            continue;
        PrintedTask printed;
        printed.task = item.Task();
        printed.depth = item.Level();
        printed.hasSubtasks = item.Children().Count() > 0;
        VARIANT_BOOL ink = VARIANT_FALSE;
        item.Task()->get_BitmappedTask(&ink);
        // The picture name is filled in only for tasks flagged as bitmapped; for the others it
        // stays empty.
        if (ink != VARIANT_FALSE)
            printed.inkName = item.Bitmap();
        job.tasks.push_back(std::move(printed));
    }
    return job;
}

HRESULT RuxGanttChartControl::PreparePrinting(LONG dc, LONG* pages)
{
    if (pages == nullptr)
        return E_POINTER;
    *pages = 0;
    LONG count = 0;
    // The count goes into a local first, so the caller's value stays 0 when preparing fails.
    const HRESULT hr = printer_.Prepare(HandleFromLong<HDC>(dc), PrintJob(), pane_, count);
    if (FAILED(hr))
        return hr;
    *pages = count;
    return S_OK;
}

HRESULT RuxGanttChartControl::PrintPage(LONG dc, LONG page)
{
    return printer_.PrintPage(HandleFromLong<HDC>(dc), page);
}

HRESULT RuxGanttChartControl::EndPrinting()
{
    printer_.End();
    return S_OK;
}

HRESULT RuxGanttChartControl::ExportToImage(BSTR fileName, BSTR extension)
{
    const std::wstring ext = extension != nullptr ? extension : L"";
    const ExportName name = SplitExportName(fileName != nullptr ? fileName : L"");
    // No encoder for the extension: nothing is written.
    if (name.base.empty() || !HasPictureEncoder(ext.c_str()))
        return E_FAIL;
    // Tiles carry no header or footer.
    const CComBSTR header = headerText_, footer = footerText_;
    // PrintJob reads these two fields, so they have to be empty before either call of
    // PreparePrinting. They are put back at the end of this method, and a return added in between
    // would lose the user's texts.
    headerText_.Empty();
    footerText_.Empty();

    // The page bitmap is a screen-sized page; its printable area is a tile.
    HDC pageDc = CreateCompatibleDC(nullptr);
    LONG pages = 0;
    // Preparing happens twice. This first pass only yields the page metrics from which the bitmaps
    // are sized; the second runs once the page bitmap is selected and supplies the page count used
    // for the export.
    HRESULT hr = PreparePrinting(HandleToLong(pageDc), &pages);
    const PageMetrics page = printer_.Layout().page;
    const LONG margin = ChartPrintLayout::kMargin;
    // The margin is taken off both sides: a page 1000 pixels wide with a margin of 50 gives a tile
    // of 900.
    const LONG tileWidth = page.widthPx - 2 * page.X(margin);
    const LONG tileHeight = page.heightPx - 2 * page.Y(margin);
    HBITMAP pageBitmap = nullptr, tileBitmap = nullptr;
    HDC tileDc = nullptr;
    if (SUCCEEDED(hr) && tileWidth > 0 && tileHeight > 0) {
        pageBitmap = CreateCompatibleBitmap(pageDc, page.widthPx, page.heightPx);
        tileBitmap = CreateCompatibleBitmap(pageDc, tileWidth, tileHeight);
        tileDc = CreateCompatibleDC(nullptr);
        SelectObject(pageDc, pageBitmap);
        SelectObject(tileDc, tileBitmap);
        hr = PreparePrinting(HandleToLong(pageDc), &pages);
    } else if (SUCCEEDED(hr)) {
        // Preparing succeeded, but the margins leave no area to draw on, so the export fails
        // before any bitmap is made.
        hr = E_FAIL;
    }
    if (SUCCEEDED(hr)) {
        if (pane_)
            pane_->SetExportToImageMode(VARIANT_TRUE);
        // An exception must not escape from here: the pane would stay in export mode, the GDI
        // objects would leak and the header and footer would stay empty.
        try {
            hr = WriteImageExport(name.folder.wstring(), name.base, ext, pageDc, pages, tileBitmap, tileDc);
        } catch (...) {
            hr = E_FAIL;
        }
        if (pane_)
            pane_->SetExportToImageMode(VARIANT_FALSE);
    }
    // The device contexts go first because a bitmap cannot be deleted while it is still selected
    // into one.
    DeleteDC(tileDc);
    DeleteDC(pageDc);
    DeleteObject(tileBitmap);
    DeleteObject(pageBitmap);
    EndPrinting();
    headerText_ = header;
    footerText_ = footer;
    return SUCCEEDED(hr) ? S_OK : E_FAIL;
}

HRESULT RuxGanttChartControl::WriteImageExport(const std::wstring& folder, const std::wstring& base,
                                               const std::wstring& extension, HDC pageDc, LONG pages, HBITMAP tile,
                                               HDC tileDc)
{
    // An empty folder means the current directory.
    const std::filesystem::path root(folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder));
    const std::wstring tilesName = base + L"_files";
    // The tile folder is made ready before any page is drawn, so a failure here costs no drawing.
    // With zero pages no folder is prepared, yet the HTML file is still written.
    if (pages > 0 && !PrepareTileFolder(root / tilesName))
        return E_FAIL;
    const PageMetrics& page = printer_.Layout().page;
    const LONG margin = ChartPrintLayout::kMargin;
    std::vector<std::wstring> tiles;
    bool complete = true;
    for (LONG number = 1; number <= pages; ++number) {
        const RECT whole{0, 0, page.widthPx, page.heightPx};
        // One bitmap serves all pages, so it is painted white each time; otherwise the previous
        // page would show through.
        FillRect(pageDc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (FAILED(PrintPage(HandleToLong(pageDc), number)))
            return E_FAIL;
        // Copies only the area inside the margins, so that neighbouring tiles meet without a white
        // gap. The size must match the tile bitmap that ExportToImage created.
        BitBlt(tileDc, 0, 0, page.widthPx - 2 * page.X(margin), page.heightPx - 2 * page.Y(margin), pageDc,
               page.X(margin), page.Y(margin), SRCCOPY);
        // The extension brings its own dot: page 2 of "plan" with ".png" is saved as
        // "plan_files/2.png", and the HTML refers to it by that relative path.
        const std::wstring file = std::to_wstring(number) + extension;
        const bool saved = SaveBitmapFile(tile, (root / tilesName / file).wstring().c_str());
        // A tile that cannot be saved does not stop the export. An empty name holds its place, so
        // that later tiles keep their position in the table, and the method returns E_FAIL at the
        // end.
        complete = complete && saved;
        tiles.push_back(saved ? tilesName + L"/" + file : std::wstring());
    }
    const LONG across = printer_.Layout().across;
    const std::string html = TileTableHtml(base, tiles, across);
    if (!rux::files::WriteFileAtomically(root / (base + L".html"), html, nullptr))
        return E_FAIL;
    return complete ? S_OK : E_FAIL;
}

HRESULT RuxGanttChartControl::GetCurrentGanttBitmap(LONG* bitmap)
{
    if (bitmap == nullptr)
        return E_POINTER;
    *bitmap = 0;
    RECT client{};
    if (paneHost_ != nullptr)
        GetClientRect(paneHost_, &client);
    RuxGanttChartPane* pane = paneObject_;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(dc, client.right, client.bottom);
    if (picture == nullptr) {
        DeleteDC(dc);
        return E_OUTOFMEMORY;
    }
    HGDIOBJ old = SelectObject(dc, picture);
    if (pane != nullptr)
        pane->DrawChart(dc, RECT{0, 0, client.right, client.bottom});
    // The picture has to be out of the device context before the caller can use or delete it. It
    // is not kept here, so the caller has to delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    *bitmap = HandleToLong(picture);
    return S_OK;
}

HRESULT RuxGanttChartControl::ExportAllBookToHTML(BSTR fileName)
{
    // Without a spreadsheet, or while the current view is 0, nothing is exported and the call
    // still succeeds.
    if (currentView_ == 0 || !spreadsheet_)
        return S_OK;
    CComVariant arguments[3] = {CComVariant(fileName), CComVariant(false), CComVariant(L"")};
    // Dispatch arguments go last to first.
    std::reverse(std::begin(arguments), std::end(arguments));
    DISPPARAMS parameters{arguments, nullptr, 3, 0};
    CComVariant result;
    spreadsheet_->Invoke(303, IID_NULL, 0, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
    return S_OK;
}

HRESULT RuxGanttChartControl::SetSkin(BSTR folder)
{
    // Compares the pointers, not the texts: it only keeps the stored string from being assigned to
    // itself. The same folder passed in another string is stored again, and the pictures are
    // reloaded in either case.
    if (folder != skinFolder_.m_str)
        skinFolder_ = folder;
    RuxGanttChartPane* pane = paneObject_;
    // The folder is already remembered at this point, so S_FALSE means stored but not yet applied.
    if (pane == nullptr)
        return S_FALSE;
    const std::wstring stored = Text(skinFolder_);
    HBITMAP parts[7] = {};
    for (std::size_t index = 0; index < 7; ++index)
        parts[index] = LoadBitmapFileWithin(SkinPartPath(stored, kSkinParts[index]).c_str(), kSkinPartLimits);
    pane->SetSkinBitmaps(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]);
    return S_OK;
}

HRESULT RuxGanttChartControl::SetBackground(BSTR file)
{
    if (file != backgroundFile_.m_str)
        backgroundFile_ = file;
    RuxGanttChartPane* pane = paneObject_;
    if (pane == nullptr)
        return S_FALSE;
    const std::wstring path = Text(backgroundFile_);
    // An empty path hands the pane a null bitmap instead of trying to load a file. The loaded
    // bitmap is neither kept nor deleted here.
    pane->SetBackgroundBitmap(path.empty() ? nullptr : LoadBitmapFileWithin(path.c_str(), kBackgroundLimits));
    return S_OK;
}
} // namespace rux::control
