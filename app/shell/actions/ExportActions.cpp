#include "app/shell/actions/ExportActions.h"

#include "app/shell/actions/FileActions.h"
#include "app/shell/actions/FileDialogs.h"
#include "app/shell/host/ShellHost.h"

#include "common/settings/SettingsStore.h"
#include "common/settings/Translator.h"
#include "common/text/WideFormat.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/files/UserFolders.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/WaitCursor.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/WindowStyles.h"

#include <QString>

#include <cwctype>
#include <filesystem>

using rux::common::FillMessage;
using rux::common::Translator;
namespace SettingsStore = rux::common::SettingsStore;

namespace rux::shell {

namespace {

std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == end;
}

// The extension a workbook is written under: what the file holds is an .xlsx package.
constexpr const wchar_t* kWorkbookExtension = L"xlsx";

// A name ending in an offered type's extension keeps that type; any other name gets the chosen row's type.
bool IsPageName(const std::wstring& path, DWORD row)
{
    if (EndsWith(path, L".xlsx") || EndsWith(path, L".xls"))
        return false;
    return EndsWith(path, L".html") || EndsWith(path, L".htm") || row == 2;
}

HWND OwnerWindow(DocumentSite& owner)
{
    IShellFrame* frame = owner.Host() ? owner.Host()->Frame() : nullptr;
    return frame ? frame->Handle() : nullptr;
}

} // namespace

std::wstring ExportActions::ImageExportFolder()
{
    std::wstring folder = SettingsStore::ReadSettingString(L"ImageExportFolder");
    if (folder.empty()) {
        const std::string pictures = UserFolders::Pictures();
        UserFolders::CreateFolderPath(pictures);
        folder = QString::fromStdString(pictures).toStdWString();
    }
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

HRESULT ExportActions::OnFileExportToImage()
{
    const std::filesystem::path document(documentName_());
    const std::wstring initial = ImageExportFolder() + document.stem().wstring();
    const std::wstring chosen = AskForSaveFile(OwnerWindow(*owner_), Tr(L"sFilterImage"), L"html", initial);
    if (chosen.empty())
        return S_OK;
    const std::filesystem::path path(chosen);
    SettingsStore::WriteSettingString(L"ImageExportFolder", path.parent_path().wstring() + L"/");
    // The page and its folder of tiles go beside each other in the chosen folder, named after the chosen file.
    const std::filesystem::path base = path.parent_path() / path.stem();
    IGanttChartControl* chart = owner_->ChartControl();
    HRESULT hr = E_FAIL;
    if (chart) {
        WaitCursor wait;
        hr = chart->ExportToImage(CComBSTR(base.wstring().c_str()), CComBSTR(L".jpg"));
    }
    if (hr != S_OK) {
        owner_->ShowMessage(Tr(L"sExportToImageError"), MB_OK | MB_ICONWARNING);
        return S_OK;
    }
    // The page the chart control wrote, whatever ending the chosen name had. It is opened before the
    // user is told, so that one message says either that it opens or where it is when nothing opens it.
    const std::wstring page = base.wstring() + L".html";
    SHELLEXECUTEINFOW info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = OwnerWindow(*owner_);
    info.lpFile = page.c_str();
    info.nShow = SW_SHOW;
    const bool opened = ShellExecuteExW(&info) != FALSE;
    owner_->ShowMessage(opened ? Tr(L"sExportToImageSuccess") : FillMessage(Tr(L"sExportToImageUnopened"), page),
                        MB_OK | MB_ICONINFORMATION);
    return S_OK;
}

std::wstring ExportActions::AskForBook(const std::wstring& filterKey, DWORD* row)
{
    std::wstring initial;
    if (IGanttAdapter* adapter = owner_->CurrentAdapter()) {
        CComBSTR name;
        adapter->get_FileName(&name);
        initial = Tr(name ? std::wstring(name) : std::wstring());
        const size_t dot = initial.rfind(L'.');
        if (dot != std::wstring::npos)
            initial.erase(dot);
    }
    // No default extension: the chosen row's, put on afterwards, is the one the file's content agrees with.
    return AskForFile(true, OwnerWindow(*owner_), Tr(filterKey), L"", initial, kSaveFlags, row);
}

HRESULT ExportActions::OnFileExportAllBook()
{
    DWORD row = 1;
    std::wstring path = AskForBook(L"sExcelFilter", &row);
    if (path.empty())
        return kCancelled;
    path = WithTypeExtension(path, kWorkbookExtension, {L"xls"});
    if (IGanttChartControl* chart = owner_->ChartControl()) {
        WaitCursor wait;
        chart->ExportAllBookToExcel(CComBSTR(path.c_str()));
    }
    return S_OK;
}

HRESULT ExportActions::OnFileExportToExcel()
{
    DWORD row = 1;
    std::wstring path = AskForBook(L"sFilterXlsHtml", &row);
    if (path.empty())
        return kCancelled;
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return S_OK;
    WaitCursor wait;
    // A workbook of the shown sheet, or the whole book as a page, under a name whose extension says which.
    if (IsPageName(path, row))
        chart->ExportAllBookToHTML(
            CComBSTR((EndsWith(path, L".htm") ? path : WithTypeExtension(path, L"html", {})).c_str()));
    else
        chart->ExportToExcel(CComBSTR(WithTypeExtension(path, kWorkbookExtension, {L"xls"}).c_str()));
    return S_OK;
}

HRESULT ExportActions::UpdateExportToExcel(VARIANT_BOOL* enabled, RuxCheckState*)
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return S_OK;
    RuxGanttChartView view = gcTasksView;
    const HRESULT hr = chart->get_CurrentView(&view);
    if (FAILED(hr))
        return hr;
    *enabled = view != gcTasksView ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace rux::shell
