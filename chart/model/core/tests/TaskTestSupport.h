#pragma once
// Small helpers shared by the task tests.

#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/core/tests/TaskTreeHost.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rux::model {

inline CComBSTR Bstr(const wchar_t* text)
{
    return CComBSTR(text);
}

// Adds a task under parentId (0: root) and returns it; fails the test when the add fails.
inline CComPtr<ITask> AddTask(ITaskTree* tree, LONG parentId, const wchar_t* name, LONG index = -1)
{
    CComPtr<ITask> task;
    HRESULT hr = tree->AddTask(parentId, index, Bstr(name), &task);
    EXPECT_EQ(hr, S_OK) << "adding a task under " << parentId;
    return task;
}

inline LONG IdOf(ITask* task)
{
    LONG id = -1;
    task->get_ID(&id);
    return id;
}

inline std::wstring TextOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

inline std::string NameOf(ITask* task)
{
    CComBSTR name;
    task->get_Name(&name);
    std::string narrow;
    for (wchar_t c : TextOf(name))
        narrow.push_back(static_cast<char>(c));
    return narrow;
}

inline RuxUndoManager& History()
{
    return RuxUndoManager::Instance();
}

// Runs an edit on an empty history and checks that it changes the tree as one
// step, which undo takes back and redo brings again, exactly, by the full dump.
inline void ExpectOneUndoableStep(ITaskTree* tree, const std::function<HRESULT()>& edit)
{
    History().Clear();
    const std::string before = DumpTaskTree(tree);
    ASSERT_EQ(edit(), S_OK);
    const std::string after = DumpTaskTree(tree);
    ASSERT_NE(after, before);
    EXPECT_EQ(History().CountUndo(), 1) << "one edit with its corrections is one step";
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(DumpTaskTree(tree), before);
    ASSERT_EQ(History().Redo(), S_OK);
    EXPECT_EQ(DumpTaskTree(tree), after);
}

// Days of 24 hours in working hours: 8 working hours are one working day.
inline double Hours(double hours)
{
    return hours / 24.0;
}

// Monday 1 January 2024 and the days after it, as whole OLE dates.
inline constexpr DATE Monday = 45292;
inline constexpr DATE Tuesday = Monday + 1, Wednesday = Monday + 2, Thursday = Monday + 3, Friday = Monday + 4,
                      Saturday = Monday + 5, NextMonday = Monday + 7;

// Gives the task a duration, then moves it to start, through the public members.
inline void Place(ITask* task, DATE start, double days)
{
    EXPECT_EQ(task->put_Duration(days), S_OK);
    EXPECT_EQ(task->SetStartEndDate(start), S_OK);
}

struct TaskDates {
    DATE start = 0;
    DATE end = 0;
    double duration = 0;
};

inline TaskDates DatesOf(ITask* task)
{
    TaskDates dates;
    task->get_StartDate(&dates.start);
    task->get_EndDate(&dates.end);
    task->get_Duration(&dates.duration);
    return dates;
}

// Compares dates to the minute, which is finer than any working-time step.
inline void ExpectDates(ITask* task, DATE start, DATE end, const std::string& what)
{
    TaskDates dates = DatesOf(task);
    EXPECT_NEAR(dates.start, start, 1e-6) << what << ": start";
    EXPECT_NEAR(dates.end, end, 1e-6) << what << ": end";
}

} // namespace rux::model
