#pragma once
// The project view bound to a sheet over the real chart control, with helpers
// to type into a cell and leave it as the sheet would.

#include "addins/taskscope/edit/EditState.h"
#include "addins/taskscope/sheet/tests/SheetFixture.h"
#include "platform/oleaut/text/tests/CalendarDay.h"

#include <string>
#include <vector>

namespace rux::taskscope::tests {

using rux::test::CalendarDay;

class EditFixture : public SheetFixture {
protected:
    void SetUp() override;

    // Binds the sheet and fills it from the tree.
    void Bind();
    LONG Col(const wchar_t* column) const;
    void Put(const wchar_t* column, LONG row, const std::wstring& text);
    // The cell's text typed, then the cell leaving edit mode.
    HRESULT Type(const wchar_t* column, LONG row, const std::wstring& text);
    CComPtr<IResource> AddResource(const wchar_t* name);
    void Assign(ITask* task, IResource* resource);
    // The task's resource names in assignment order.
    std::vector<std::wstring> ResourceNames(ITask* task) const;
    LONG Count(ITasks* tasks) const;

    CComPtr<IResources> resources;
    EditState edit;
};

} // namespace rux::taskscope::tests
