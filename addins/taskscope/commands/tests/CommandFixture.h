#pragma once
// The project view's sheet over a real chart control (SheetFixture) with the
// host played by ApplicationDouble and the view's commands made over it.

#include "addins/taskscope/commands/ProjectCommands.h"
#include "addins/taskscope/commands/tests/HostDouble.h"
#include "addins/taskscope/sheet/tests/SheetFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace rux::taskscope::tests {

class CommandFixture : public SheetFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The tree's tasks in tree order, each name indented by one blank per level.
    std::vector<std::wstring> TreeOrder() const;
    void SetActiveCell(const wchar_t* column, LONG row);
    CComPtr<IResource> AddResource(const wchar_t* name);
    std::wstring FieldTextOf(const wchar_t* column) const;
    void SetFieldText(const wchar_t* column, const wchar_t* text);
    double Parameter(const wchar_t* name) const;

    CComPtr<ApplicationDouble> app;
    std::unique_ptr<ProjectCommands> commands;
};

} // namespace rux::taskscope::tests
