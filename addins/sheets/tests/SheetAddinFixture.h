#pragma once
// A sheet add-in connected to the application double over a real chart
// control in a window of its own: tasks, sheets and custom names are the
// control's, document events are fired by the test.

#include "addins/sheets/tests/ApplicationDouble.h"
#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/base/WinHandles.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rux::sheets::tests {

class SheetAddinFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    HRESULT Connect(_IDTExtensibility2* addin);
    HRESULT Disconnect(_IDTExtensibility2* addin);
    void FireFileOpen();
    void FireFileSave();
    void FireFileClose();
    void FireCreateNewDocument();

    CComPtr<ITask> AddTask(ITask* parent, const wchar_t* name);
    CComPtr<IResource> AddResource(const wchar_t* name);
    void Assign(ITask* task, IResource* resource);
    void Link(ITask* predecessor, ITask* successor, RuxDependencyType type);

    // The sheets of the document whose "ProgID" is the tag, in document order.
    std::vector<CComPtr<IGrid>> TaggedSheets(const wchar_t* tag) const;
    LONG SheetCount() const;
    static std::wstring Cell(IGrid* sheet, LONG col, LONG row);
    static std::wstring NameOf(IGrid* sheet);
    static bool Bold(IGrid* sheet, LONG col, LONG row);
    // The document's sheets as a save writes them: the workbook buffer, and
    // each sheet's attributes by its number, kept beside it in the document.
    struct SavedSheets {
        std::wstring workbook;
        std::vector<std::vector<std::pair<std::wstring, std::wstring>>> attributes;
    };
    SavedSheets SaveSheets() const;
    void LoadSheets(const SavedSheets& saved);

    HWND frame = nullptr;
    CComPtr<IGanttChartControl> control;
    CComPtr<ITaskTree> tree;
    CComPtr<IGrids> grids;
    CComPtr<DocumentDouble> document;
    CComPtr<ApplicationDouble> application;
};

} // namespace rux::sheets::tests
