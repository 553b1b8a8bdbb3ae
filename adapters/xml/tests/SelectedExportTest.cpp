// Exporting the selected tasks: each selected task with its subtree at the
// top of the document, only their resources and allocations when a pool is
// linked, and no link to a task the export leaves out.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::xmladapter {

namespace {

// Clicks the task's row in the task tree, with Ctrl to add it to the selection.
void ClickRow(IGanttChartControl* control, ITask* task, bool addToSelection)
{
    LONG hwnd = 0;
    control->get_Hwnd(&hwnd);
    HWND tree = FindDescendantByClass(HandleFromLong<HWND>(hwnd), L"Rux Tree Control");
    ASSERT_NE(tree, nullptr);
    LONG top = 0, bottom = 0;
    ASSERT_EQ(control->GetTaskTreeItemBounds(task, &top, &bottom), S_OK);
    // The bounds are counted below the tree's header row.
    constexpr LONG kHeaderHeight = 16;
    const LPARAM point = MAKELPARAM(WORD(60), WORD(kHeaderHeight + (top + bottom) / 2));
    SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON | (addToSelection ? MK_CONTROL : 0), point);
    SendMessageW(tree, WM_LBUTTONUP, 0, point);
}

LONG Id(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

} // namespace

TEST_F(AdapterTest, AnExportOfSelectedTasksHoldsTheirSubtreesAndNoLinkOutOfThem)
{
    CComPtr<ITask> parent = AddTask(0, L"parent");
    CComPtr<ITask> child = AddTask(Id(parent), L"child");
    CComPtr<ITask> grandchild = AddTask(Id(child), L"grandchild");
    CComPtr<ITask> sibling = AddTask(Id(parent), L"sibling");
    CComPtr<ITask> other = AddTask(0, L"other");
    ASSERT_EQ(host->Tree()->DependencyLink(Id(grandchild), Id(sibling), dtFinishToStart), S_OK);
    ASSERT_EQ(host->Tree()->DependencyLink(Id(grandchild), Id(other), dtStartToStart), S_OK);
    CComPtr<IResource> used = AddResource(L"used"), unused = AddResource(L"unused");
    CComPtr<ITaskResources> assigned;
    CComPtr<ITaskResource> assignment;
    grandchild->get_Resources(&assigned);
    ASSERT_EQ(assigned->Add(used, &assignment), S_OK);
    host->Document()->put_ResourcesPoolPath(CComBSTR(L"/pool/shared.pool"));
    const LONG parentId = Id(parent), siblingId = Id(sibling), grandchildId = Id(grandchild), otherId = Id(other);

    ClickRow(host->Control(), child, false);
    ClickRow(host->Control(), other, true);
    CComPtr<IEnumTasks> selected;
    LONG count = 0;
    ASSERT_EQ(host->Tree()->EnumSelectedTasks(VARIANT_TRUE, VARIANT_FALSE, &selected), S_OK);
    selected->get_Count(&count);
    ASSERT_EQ(count, 2) << "the test selects the child and the other task";

    ASSERT_EQ(host->Adapter()->FileExport(0, CComBSTR(PathText("part.xml")), VARIANT_TRUE), S_OK);
    host->Document()->put_ResourcesPoolPath(CComBSTR(L""));
    std::string text;
    const std::vector<std::uint8_t> bytes = ReadBytes(folder / "part.xml");
    for (std::size_t index = 2; index + 1 < bytes.size(); index += 2)
        text.push_back(char(bytes[index]));
    EXPECT_EQ(text.find("<depend id=\"" + std::to_string(siblingId) + "\""), std::string::npos)
        << "the file names no task it leaves out";
    EXPECT_NE(text.find("<depend id=\"" + std::to_string(otherId) + "\""), std::string::npos);
    ASSERT_EQ(host->Open(PathText("part.xml")), S_OK) << TakeErrorText();

    // The child is a top-level task now, with its own subtask; the parent and the sibling are not there.
    CComPtr<ITasks> roots;
    host->Tree()->get_RootTasks(&roots);
    roots->get_Count(&count);
    EXPECT_EQ(count, 2);
    VARIANT_BOOL exists = VARIANT_TRUE;
    host->Tree()->TaskIDExists(parentId, &exists);
    EXPECT_EQ(exists, VARIANT_FALSE);
    host->Tree()->TaskIDExists(siblingId, &exists);
    EXPECT_EQ(exists, VARIANT_FALSE);
    CComPtr<ITask> grandchildRead, otherRead;
    ASSERT_EQ(host->Tree()->GetTask(grandchildId, &grandchildRead), S_OK);
    ASSERT_EQ(host->Tree()->GetTask(otherId, &otherRead), S_OK);
    CComPtr<ITaskDependencies> successors;
    grandchildRead->get_Successors(&successors);
    successors->get_Count(&count);
    EXPECT_EQ(count, 1) << "only the link between exported tasks is kept";
    // Only the resource the exported tasks use was written.
    host->Resources()->get_Count(&count);
    EXPECT_EQ(count, 1);
    // The export left the document's own state alone.
    CComBSTR fileName;
    host->Adapter()->get_FileName(&fileName);
    EXPECT_EQ(std::wstring(fileName.m_str), PathText("part.xml")) << "the open changed it, not the export";
}

} // namespace rux::xmladapter
