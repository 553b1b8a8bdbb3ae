// The program's window shows the active project as a tree table: rows nest by
// their outline, and changes made through the objects show once events run.

#include "peers/msproject/window/ProjectWindow.h"
#include "peers/msproject/objects/ProjectSession.h"

#include <QApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

using rux::msproject::ProjectSession;
using rux::msproject::ProjectWindow;

namespace {

TEST(ProjectWindow, TreeTableFollowsTheActiveProject)
{
    int argc = 1;
    char name[] = "msproject_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    auto session = std::make_shared<ProjectSession>();
    ProjectWindow window(session);
    EXPECT_FALSE(window.isVisible());
    auto project = session->AddNew();
    project->AddTask(L"a", 1);
    project->AddTask(L"b", 2);
    project->AddTask(L"c", 3);
    std::wstring why;
    ASSERT_TRUE(project->Indent(2, why));
    project->TaskAt(2)->durationMinutes = 2880;
    project->TaskAt(2)->resourceNames = L"A;B";
    ASSERT_TRUE(project->Link(1, 3, rux::msproject::LinkType::FinishToStart, 0, why));
    session->SetVisible(true);
    EXPECT_EQ(window.Table()->topLevelItemCount(), 0); // not before the events run
    app.processEvents();
    EXPECT_TRUE(window.isVisible());
    QTreeWidget* table = window.Table();
    ASSERT_EQ(table->topLevelItemCount(), 2);
    QTreeWidgetItem* a = table->topLevelItem(0);
    ASSERT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->child(0)->text(1), QStringLiteral("b"));
    EXPECT_EQ(a->child(0)->text(2), QStringLiteral("2 d"));
    EXPECT_EQ(a->child(0)->text(8), QStringLiteral("A;B"));
    EXPECT_EQ(table->topLevelItem(1)->text(7), QStringLiteral("1"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("RuxProject - Project1"));
}

} // namespace
