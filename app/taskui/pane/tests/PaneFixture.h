#pragma once
// The program started with an empty document, and the few things the pane's
// tests do with it: add tasks, find them by name, select them by clicking
// their rows, count and caption the undo steps.

#include "app/shell/tests/ShellFixture.h"

#include "app/taskui/pane/ShownTaskValues.h"

#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>

#include <string>
#include <vector>

namespace rux::pane::testing {

class PaneTest : public shell::testing::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
        tree->DeleteAllTasks();
        Chart()->ClearUndoRedo();
    }
    void TearDown() override
    {
        tree.Release();
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }

    CComPtr<ITask> Add(const std::wstring& name, ITask* parent = nullptr)
    {
        LONG parentId = 0;
        if (parent)
            parent->get_ID(&parentId);
        CComPtr<ITask> task;
        tree->AddTask(parentId, -1, CComBSTR(name.c_str()), &task);
        return task;
    }
    TaskList Tasks(const std::vector<std::wstring>& names)
    {
        TaskList tasks;
        for (const std::wstring& name : names)
            tasks.push_back(TaskNamed(name));
        return tasks;
    }
    // Clicks the rows, the first alone and the rest with Ctrl.
    void Select(const std::vector<std::wstring>& names)
    {
        bool first = true;
        for (const std::wstring& name : names) {
            ClickTask(TaskNamed(name), !first);
            first = false;
        }
        QApplication::processEvents();
    }
    std::wstring LastUndoCaption()
    {
        CComBSTR caption;
        Chart()->GetUndoActionCaption(1, &caption);
        return caption ? std::wstring(caption) : std::wstring();
    }
    IDocumentData* Document() { return static_cast<IDocumentData*>(&Central()); }

    CComPtr<ITaskTree> tree;
};

template <typename T, typename Getter>
T Read(ITask* task, Getter getter)
{
    T value{};
    (task->*getter)(&value);
    return value;
}

inline std::wstring NameOf(ITask* task)
{
    CComBSTR name;
    task->get_Name(&name);
    return name ? std::wstring(name) : std::wstring();
}

} // namespace rux::pane::testing
