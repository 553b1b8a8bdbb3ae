#pragma once
// The project view's sheet over a real chart control (its task tree and sheets)
// in a window of its own, with the document played by DocumentDouble; options
// show numbers, not pictures, so that tests read what the sheet wrote.

#include "addins/taskscope/sheet/SheetContext.h"
#include "addins/taskscope/sheet/tests/DocumentDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rux::taskscope::tests {

// A white 32-bit picture drawn on through a memory device context, read pixel by pixel.
class TestImage {
public:
    TestImage(int width, int height);
    ~TestImage();
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;
    HDC Dc() const { return dc_; }
    void Clear();
    bool Black(int x, int y) const;

private:
    int width_, height_;
    void* bits_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

class SheetFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    CComPtr<ITask> AddTask(ITask* parent, const wchar_t* name, LONG index = -1);
    LONG IdOf(ITask* task) const;
    std::wstring Cell(const wchar_t* column, LONG row) const;
    std::wstring Cell(LONG col, LONG row) const;
    CellTypeConstants TypeOf(const wchar_t* column, LONG row) const;
    bool Hidden(LONG row) const;
    // The task names of rows 1 to n.
    std::vector<std::wstring> RowNames() const;
    CComPtr<IGrid> AddSheet(const wchar_t* name, const wchar_t* progId);
    LONG SheetCount() const;

    // The folder of the user's own data for this test alone: the control reads its parameters from there
    // when it is created and writes them back when its window goes, which must not reach the next test.
    std::filesystem::path userData;
    std::optional<std::string> keptUserData;
    HWND frame = nullptr;
    CComPtr<IGanttChartControl> control;
    CComPtr<DocumentDouble> document;
    CComPtr<ITaskTree> tree;
    CComPtr<IGrids> grids;
    TaskscopeContext shared;
    std::unique_ptr<SheetContext> context;
};

} // namespace rux::taskscope::tests
