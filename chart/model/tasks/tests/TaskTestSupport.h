#pragma once
// Small helpers shared by the task tests.

#include "chart/model/core/tests/TaskTreeHost.h"
#include "chart/model/tasks/RuxTask.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <gtest/gtest.h>

#include <string>

inline CComBSTR Bstr(const wchar_t* text) { return CComBSTR(text); }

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

inline std::wstring TextOf(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

inline std::string NameOf(ITask* task)
{
    CComBSTR name;
    task->get_Name(&name);
    std::string narrow;
    for (wchar_t c : TextOf(name))
        narrow.push_back(static_cast<char>(c));
    return narrow;
}

inline RuxUndoManager& History() { return RuxUndoManager::Instance(); }
