// Random edits typed into the project view's cells, mixed with Undo and Redo,
// with the control's events reaching the view as the main program passes them
// on. After every step each cell shows what its task holds (the sheet is what
// a full refill writes); an edit that changes the project is one undo step,
// whose Undo brings back the project and the resources as they were before it
// and whose Redo brings back what it made.
//
// CI runs a few seeds. RUX_VIEW_HISTORY_SEEDS=N runs seeds 1 to N and
// RUX_VIEW_HISTORY_STEPS=M makes rounds of M steps, e.g.
//   RUX_BINARY_DIR=build/bin RUX_VIEW_HISTORY_SEEDS=300
//       build/bin/taskscope_edit_tests --gtest_filter='Seeds/ViewEditHistory*'
// A failure lists the steps of its round, to be replayed by hand.

#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/edit/tests/EditFixture.h"
#include "addins/taskscope/formatting/DateTexts.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/sheet/tests/ControlEventRelay.h"
#include "platform/win/messages/VirtualKeys.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace rux::taskscope::tests {

namespace {

unsigned CountFromEnvironment(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    const unsigned long count = std::strtoul(text, nullptr, 10);
    return count > 0 ? static_cast<unsigned>(count) : fallback;
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

// What a column may be given: texts read whole, texts refused, and texts the column reads otherwise.
struct ColumnTexts {
    const wchar_t* column;
    std::vector<std::wstring> texts;
};

// Every cell of the task rows and the blank row, and the document's resource names: the project as the
// view shows it.
struct Picture {
    std::vector<std::wstring> cells;
    std::vector<std::wstring> resources;
    bool operator==(const Picture&) const = default;
};

class ViewEditHistoryTest : public EditFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        AddResource(L"Crane");
        AddResource(L"Drill");
        CComPtr<ITask> group = AddTask(nullptr, L"Group");
        for (const wchar_t* name : {L"Lay out", L"Dig", L"Pour"})
            tasks.push_back(AddTask(group, name));
        for (const wchar_t* name : {L"Frame", L"Roof"})
            tasks.push_back(AddTask(nullptr, name));
        tasks.insert(tasks.begin(), group);
        for (std::size_t at = 1; at < tasks.size(); ++at)
            ASSERT_EQ(tasks[at]->put_StartDate(CalendarDay(2030, 3, 4 + static_cast<int>(at))), S_OK);
        Bind();
        relay = std::make_unique<ControlEventRelay>(control.p, *context);
        ASSERT_TRUE(relay->Connected());
        control->ClearUndoRedo();
        const auto date = [&](int day) {
            return std::wstring(FormatTaskDate(document, CalendarDay(2030, 3, day)).m_str);
        };
        columns = {
            {L"Task Name", {L"Survey", L"Dig", L"Pour again", L""}},
            {L"Duration", {L"2d", L"3", L"1w", L"5 days", L"0", L"abc", L"12h"}},
            {L"Start Date", {date(11), date(12), date(18), L"31.02.2030", L"soon"}},
            {L"End Date", {date(20), date(27), L"2030"}},
            {L"Priority", {L"0", L"2", L"5", L"9", L"x", L"2"}},
            {L"Percent Done", {L"0.5", L"25%", L"1", L"0", L"half"}},
            {L"User1", {L"north", L"", L"south"}},
            {L"User2", {L"red", L"blue", L""}},
            {L"User4", {L"x y", L""}},
            {L"Depend", {L"2", L"FS3", L"2;3", L"", L"SS4", L"9", L"FS3+2d"}},
            {L"Resources", {L"Crane", L"Drill", L"Crane; Drill", L"Ben", L"Anna; Crane", L"", L"Ben; Drill"}},
        };
    }
    void TearDown() override
    {
        relay.reset();
        control->ClearUndoRedo();
        EditFixture::TearDown();
    }

    Picture Shown() const
    {
        Picture picture;
        for (LONG row = 1; row <= context->rows.Count() + 1; ++row)
            for (LONG col = 1; col <= 16; ++col)
                picture.cells.push_back(Cell(col, row));
        LONG count = 0;
        resources->get_Count(&count);
        for (LONG at = 0; at < count; ++at) {
            CComPtr<IResource> resource;
            CComBSTR name;
            resources->Item(at, &resource);
            resource->get_Name(&name);
            picture.resources.emplace_back(name.m_str == nullptr ? L"" : name.m_str);
        }
        return picture;
    }

    // The cells that differ from what a full refill writes, told by row and column; empty when none does.
    // The sheet is left refilled, as it would be anyway.
    std::string CellsUnlikeTheirTasks()
    {
        const Picture shown = Shown();
        FillSheet(*context);
        const Picture refilled = Shown();
        std::ostringstream differences;
        if (shown.cells.size() != refilled.cells.size())
            differences << "  " << shown.cells.size() / 16 << " rows shown, " << refilled.cells.size() / 16
                        << " after a refill\n";
        for (std::size_t at = 0; at < shown.cells.size() && at < refilled.cells.size(); ++at)
            if (shown.cells[at] != refilled.cells[at])
                differences << "  row " << at / 16 + 1 << ", column " << at % 16 + 1 << ": shows \""
                            << Narrow(shown.cells[at]) << "\", its task holds \"" << Narrow(refilled.cells[at])
                            << "\"\n";
        return differences.str();
    }

    // Types the text into the cell as the sheet lets a user do: the cell opens, takes the text and is left
    // with Enter. False when the cell may not be edited.
    bool TypeAndEnter(LONG col, LONG row, const std::wstring& text)
    {
        if (!IsCellEditable(*context, col, row))
            return false;
        context->sheet->SetActiveCell(col, row);
        EXPECT_EQ(OnEditMode(*context, edit, col, row, 1, false), S_OK);
        context->sheet->put_Col(col);
        context->sheet->put_Row(row);
        context->sheet->put_Text(CComBSTR(text.c_str()));
        edit.lastKey = VK_RETURN;
        EXPECT_EQ(OnEditMode(*context, edit, col, row, 0, true), S_OK);
        return true;
    }

    LONG UndoCount() const
    {
        LONG count = 0;
        control->get_CountUndoActions(&count);
        return count;
    }

    std::vector<CComPtr<ITask>> tasks;
    std::vector<ColumnTexts> columns;
    std::unique_ptr<ControlEventRelay> relay;
};

TEST_P(ViewEditHistoryTest, EveryCellShowsItsTaskAndEveryEditIsOneStep)
{
    const unsigned steps = CountFromEnvironment("RUX_VIEW_HISTORY_STEPS", 40);
    std::mt19937 random(GetParam());
    std::ostringstream log;
    log << "seed " << GetParam() << ":\n";
    // The project as it was before each step that Undo would take back, and after it, for Redo.
    std::vector<std::pair<Picture, Picture>> undoable, redoable;
    ASSERT_EQ(CellsUnlikeTheirTasks(), "");
    for (unsigned step = 1; step <= steps; ++step) {
        const unsigned kind = random() % 10;
        const Picture before = Shown();
        if (kind < 7) {
            const ColumnTexts& column = columns[random() % columns.size()];
            // The blank row under the last takes a name only: a new task.
            const LONG row = 1 + static_cast<LONG>(random() % static_cast<unsigned>(context->rows.Count() + 1));
            const std::wstring& text = column.texts[random() % column.texts.size()];
            const LONG undoSteps = UndoCount();
            if (!TypeAndEnter(Col(column.column), row, text))
                continue;
            log << "  " << step << ". row " << row << ", " << Narrow(column.column) << " <- \"" << Narrow(text)
                << "\"\n";
            const LONG added = UndoCount() - undoSteps;
            ASSERT_EQ(CellsUnlikeTheirTasks(), "") << log.str();
            const Picture after = Shown();
            // A text refused after part of it was written, and that part put back, may leave one step
            // that changes nothing.
            ASSERT_EQ(added, after == before ? std::min(added, LONG{1}) : 1) << "an edit is one undo step\n"
                                                                             << log.str();
            if (added == 0)
                continue;
            undoable.emplace_back(before, after);
            redoable.clear();
        } else if (kind < 9) {
            log << "  " << step << ". Undo\n";
            ASSERT_EQ(control->Undo(1), undoable.empty() ? E_INVALIDARG : S_OK) << log.str();
            ASSERT_EQ(CellsUnlikeTheirTasks(), "") << log.str();
            if (undoable.empty())
                continue;
            EXPECT_EQ(Shown(), undoable.back().first) << "Undo brings back the project before the edit\n" << log.str();
            redoable.push_back(undoable.back());
            undoable.pop_back();
        } else {
            log << "  " << step << ". Redo\n";
            ASSERT_EQ(control->Redo(1), redoable.empty() ? E_INVALIDARG : S_OK) << log.str();
            ASSERT_EQ(CellsUnlikeTheirTasks(), "") << log.str();
            if (redoable.empty())
                continue;
            EXPECT_EQ(Shown(), redoable.back().second) << "Redo brings back the project after the edit\n" << log.str();
            undoable.push_back(redoable.back());
            redoable.pop_back();
        }
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ViewEditHistoryTest,
                         ::testing::Range(1u, 1u + CountFromEnvironment("RUX_VIEW_HISTORY_SEEDS", 3)));

} // namespace

} // namespace rux::taskscope::tests
