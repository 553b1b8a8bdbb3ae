/*
 * Answers the sheets with fixed or settable values and keeps their requests as text lines in one
 * list, in call order; saves are only counted. The view field steers the resource notifications:
 * additions, deletions and changes go to the resources sheet at once while the resources view is
 * shown, and otherwise only mark it stale. Until Attach has supplied the collection, notifications
 * are dropped.
 */
#include "chart/sheets/grids/tests/SheetsOwnerDouble.h"

#include "chart/sheets/grids/RuxGrids.h"
#include "platform/win/windows/WinMessages.h"

#include <map>

using rux::model::ResourceModelHost;

namespace rux::sheets {

namespace {

std::string Narrow(const std::wstring& text)
{
    // Each wide character is cut to one byte, so only ASCII text comes through unchanged; expected
    // event lines should keep to ASCII arguments.
    return std::string(text.begin(), text.end());
}

std::string EventName(DISPID event)
{
    static const std::map<DISPID, std::string> names = {{16, "TemplateGridContextMenu"},
                                                        {17, "UserListSelectedCell"},
                                                        {24, "ShowFormatingBar"},
                                                        {25, "HideFormatingBar"},
                                                        {26, "SelectView"},
                                                        {27, "RefreshLists"},
                                                        {28, "AddView"},
                                                        {29, "DeleteView"},
                                                        {30, "TaskSelected"},
                                                        {31, "DocumentChanged"},
                                                        {41, "ClipboardCopy"},
                                                        {42, "ClipboardCut"},
                                                        {43, "ClipboardPaste"}};
    auto found = names.find(event);
    // An event missing from the table is still recorded, under its number: 50 becomes "Event50".
    return found != names.end() ? found->second : "Event" + std::to_string(event);
}

} // namespace

SheetsOwnerDouble::SheetsOwnerDouble(ResourceModelHost& host) : calendar(host.standard), host_(host)
{
    // From here on the model's resource changes arrive at the OnResource methods, even before
    // Attach has set grids_, which is why those methods check it for null.
    host.resources.SetSink(this);
}

HRESULT SheetsOwnerDouble::SettingsFont(LONG index, BSTR* name, LONG* size, LONG* backColor, LONG* textColor,
                                        VARIANT_BOOL* bold, VARIANT_BOOL* italic)
{
    *name = SysAllocString(index == 3 ? L"Sans Default" : L"Sans Resources");
    *size = 9;
    *backColor = 0xFFFFFF;
    *textColor = 0;
    *bold = VARIANT_FALSE;
    *italic = VARIANT_FALSE;
    return S_OK;
}

HRESULT SheetsOwnerDouble::SaveParams()
{
    ++saves;
    return S_OK;
}

HRESULT SheetsOwnerDouble::RefreshSheetNames()
{
    events.push_back("RefreshSheetNames");
    return S_OK;
}

HRESULT SheetsOwnerDouble::FireControlEvent(DISPID event, std::vector<CComVariant> arguments)
{
    std::string line = EventName(event);
    for (const CComVariant& argument : arguments) {
        CComVariant text;
        // Numbers and texts alike are turned into strings, so the event 16 with 110 and 250 is
        // recorded as "TemplateGridContextMenu 110 250". An empty argument adds just its
        // separating space.
        text.ChangeType(VT_BSTR, &argument);
        line += " " + Narrow(text.bstrVal != nullptr ? text.bstrVal : L"");
    }
    events.push_back(line);
    return S_OK;
}

std::vector<std::string> SheetsOwnerDouble::Events(const std::string& prefix) const
{
    std::vector<std::string> found;
    // The prefix must stand at the start of the line: "SwitchView" finds "SwitchView 3", and
    // "View" does not. An empty prefix returns the whole list.
    for (const std::string& line : events)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

HRESULT SheetsOwnerDouble::SwitchView(LONG shown)
{
    // The view is stored as well as recorded, so later resource notifications follow it.
    // RecordShownView stores it without adding a line.
    view = shown;
    events.push_back("SwitchView " + std::to_string(shown));
    return S_OK;
}

HRESULT SheetsOwnerDouble::ShowGrid()
{
    view = gcAddedView;
    events.push_back("ShowGrid");
    return S_OK;
}

void SheetsOwnerDouble::SendClipboardMessageToFocus(UINT message)
{
    // Nothing is sent to a window; a message other than WM_COPY and WM_CUT is recorded as
    // WM_PASTE.
    events.push_back(message == WM_COPY ? "WM_COPY" : message == WM_CUT ? "WM_CUT" : "WM_PASTE");
}

void SheetsOwnerDouble::OnResourceAdd(IResource* resource)
{
    if (grids_ == nullptr)
        return;
    if (view == gcResourcesView)
        grids_->ResourcesSheet().AddResource(resource);
    else
        grids_->ResourcesSheet().MarkStale();
}

void SheetsOwnerDouble::OnResourceDelete(IResource* resource)
{
    if (grids_ == nullptr)
        return;
    if (view == gcResourcesView)
        grids_->ResourcesSheet().DeleteResourceRow(resource);
    else
        grids_->ResourcesSheet().MarkStale();
}

void SheetsOwnerDouble::OnResourcesCleared()
{
    if (grids_ == nullptr)
        return;
    // Unlike the other notifications, this one empties the sheet whatever view is shown. The stale
    // mark comes before SetSheet(1), so the sheet is already stale when its page is selected
    // again.
    grids_->ResourcesSheet().ClearSheet();
    grids_->ResourcesSheet().MarkStale();
    if (view == gcResourcesView)
        grids_->SetSheet(1);
}

void SheetsOwnerDouble::OnResourceModify(IResource* resource, LONG mask)
{
    if (grids_ == nullptr)
        return;
    if (view == gcResourcesView)
        grids_->ResourcesSheet().ChangeResource(resource, mask);
    else
        grids_->ResourcesSheet().MarkStale();
}

} // namespace rux::sheets
