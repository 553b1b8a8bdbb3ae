#pragma once
// The File commands that export the chart and the sheets: the chart as an HTML
// page with picture tiles, the whole workbook as an Excel file, and the shown
// sheet as an Excel file or the workbook as an HTML page. The chart control
// writes the files; this part asks where, remembers the picture folder and
// tells the user how it went.

#include "app/shell/host/DocumentSite.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace rux::shell {

class ExportActions {
public:
    // documentName gives the name the document is shown by, for the picture page's first name.
    ExportActions(std::unique_ptr<DocumentSite> owner, std::function<std::wstring()> documentName)
        : owner_(std::move(owner)), documentName_(std::move(documentName))
    {
    }

    HRESULT OnFileExportToImage();
    // 0, or kCancelled when the user cancelled.
    HRESULT OnFileExportAllBook();
    HRESULT OnFileExportToExcel();
    // Enabled while a sheet is shown; the chart control's error when it cannot say.
    HRESULT UpdateExportToExcel(VARIANT_BOOL* enabled, RuxCheckState* check);

    // The folder the picture export proposes: the remembered one, else the
    // user's pictures folder; with a trailing "/".
    static std::wstring ImageExportFolder();

private:
    // The save dialog for a workbook file, proposing the document's name; empty when cancelled. row
    // receives the chosen filter row.
    std::wstring AskForBook(const std::wstring& filterKey, DWORD* row);

    std::unique_ptr<DocumentSite> owner_;
    std::function<std::wstring()> documentName_;
};

} // namespace rux::shell
