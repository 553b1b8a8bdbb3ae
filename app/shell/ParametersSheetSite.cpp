/*
 * Shows the parameters sheet modally over the central object and answers what the sheet asks back
 * while it runs. ShowParametersSheet builds a context from the central object and a
 * ParametersSheetSite that lives on the stack for that one showing. The site's autosave members go
 * to the current AutoSaveService when there is one and otherwise to the stored settings, where
 * getters and setters share the same value names, so a choice made without a service can be read
 * back later.
 */
#include "app/shell/ParametersSheetSite.h"

#include "app/options/parameters/ParametersSheet.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/addins/RuxPropertyPage.h"
#include "app/shell/autosave/AutoSaveService.h"
#include "app/shell/host/RegistryKeys.h"
#include "app/taskui/pane/TaskPanesController.h"

#include "common/settings/SettingsStore.h"
#include "platform/dialogs/Dialog.h"

namespace SettingsStore = rux::common::SettingsStore;
using rux::options::ParametersSheet;
using rux::options::ParametersSheetContext;

namespace rux::shell {

namespace {

// An autosave setting as stored, for a program without a running service.
DWORD StoredAutoSaveSetting(const wchar_t* name, DWORD fallback)
{
    // Preloaded so that a read that leaves the value untouched yields the fallback.
    DWORD value = fallback;
    SettingsStore::ReadDword(name, value, kAutoSaveSettingsKey);
    return value;
}

} // namespace

std::vector<std::unique_ptr<dialogs::PropertyPage>> ParametersSheetSite::AddAddinPages(dialogs::PropertySheet& sheet)
{
    std::vector<std::unique_ptr<dialogs::PropertyPage>> pages;
    ParameterPanes* panes = central_.ParameterPaneList();
    if (!panes)
        return pages;
    // AddParameterPanePages fills a vector of the derived page type, which does not convert to the
    // vector returned here, so ownership is moved over page by page.
    std::vector<std::unique_ptr<RuxPropertyPage>> made;
    AddParameterPanePages(sheet, *panes, made);
    for (std::unique_ptr<RuxPropertyPage>& page : made)
        pages.push_back(std::move(page));
    return pages;
}

void ParametersSheetSite::FireParametersChanged()
{
    // The task panes are told before the outside sinks, which are called directly and not through
    // FireDocumentEvent.
    pane::TaskPanesController::Instance().ParametersChanged();
    central_.DocumentEvents().ForEachSink<IDispatch>(
        [](IDispatch* sink) { return _IDocumentEventsCall::ParametersChanged(sink); });
}

int ParametersSheetSite::AutoSaveMinutes()
{
    if (const AutoSaveService* service = AutoSaveService::Current())
        return service->Minutes();
    return int(StoredAutoSaveSetting(L"AutoSaveMinutes", AutoSaveService::kDefaultMinutes));
}

bool ParametersSheetSite::IsAutoSaveEnabled()
{
    if (const AutoSaveService* service = AutoSaveService::Current())
        return service->IsEnabled();
    // With nothing stored, the fallback 1 makes autosave count as enabled; a stored 0 turns it
    // off.
    return StoredAutoSaveSetting(L"EnabledAutoSave", 1) != 0;
}

void ParametersSheetSite::SetAutoSaveMinutes(int minutes)
{
    if (AutoSaveService* service = AutoSaveService::Current())
        service->SetMinutes(minutes);
    else
        SettingsStore::WriteDword(L"AutoSaveMinutes", DWORD(minutes), kAutoSaveSettingsKey);
}

void ParametersSheetSite::SetAutoSaveEnabled(bool enabled)
{
    if (AutoSaveService* service = AutoSaveService::Current())
        service->SetEnabled(enabled ? 1 : 0);
    else
        SettingsStore::WriteDword(L"EnabledAutoSave", enabled ? 1 : 0, kAutoSaveSettingsKey);
}

HRESULT RuxGanttDisplayApplication::ShowParametersSheet(bool calendarFirst)
{
    ParametersSheetContext context;
    context.application = static_cast<IApplication*>(this);
    context.document = static_cast<IDocumentData*>(this);
    context.adapter = currentAdapter_;
    context.standalone = standalone_;
    // Declared before the sheet, so it is destroyed after it.
    ParametersSheetSite site(*this);
    ParametersSheet sheet(std::move(context), site);
    if (calendarFirst)
        sheet.SetActivePage(ParametersSheet::kCalendarTab);
    sheet.SetChartControl(chart_);
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    sheet.DoModal(frame ? dialogs::OwnerWidget(frame->Handle()) : nullptr);
    // Fetched again because the modal loop dispatches messages, and the earlier frame pointer may
    // be out of date by now.
    if ((frame = host_ ? host_->Frame() : nullptr))
        frame->RefreshCalendarCombo();
    return S_OK;
}

} // namespace rux::shell
