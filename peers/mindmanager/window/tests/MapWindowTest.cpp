/*
 * Runs one editing session through the window's commands and checks the result in the map model. A
 * new map is saved, edited, saved again and closed, then opened from the same file. Topics are
 * followed by the guids read before closing, so the test also depends on guids surviving the file.
 */
#include "peers/mindmanager/window/MapWindow.h"
#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/window/tests/WindowTestApplication.h"

#include <QApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace rux::mindmap;

namespace {

TEST(MapWindowTest, APersonsEditsAtTheWindowAreSavedClosedAndReadAgain)
{
    rux::mindmap::testing::EnsureWindowTestApplication();
    // The process id keeps test processes that run at the same time from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("mindmap-window-" + std::to_string(::getpid()) + ".mmap");
    auto session = std::make_shared<MapSession>();
    session->AddNew();
    std::wstring error;
    // Gives the new map its file, which the later Save writes to and Open reads.
    ASSERT_TRUE(session->Active()->Map().SaveAs(file, &error));

    MapWindow window(session);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("stand-in")));
    ASSERT_TRUE(window.AddSubTopic(QStringLiteral("Pack")));
    // Adding a topic leaves it selected, which is how its guid is learned here. "Crates" is
    // therefore added while "Pack" is selected.
    const QString pack = window.SelectedGuid();
    ASSERT_TRUE(window.AddSubTopic(QStringLiteral("Crates")));
    const QString crates = window.SelectedGuid();
    window.SelectTopic(pack);
    ASSERT_TRUE(window.RenameSelected(QStringLiteral("Pack desks")));
    ASSERT_TRUE(window.RelateSelectedTo(crates, QStringLiteral("SS")));
    QApplication::processEvents(); // the outline follows the model after each edit
    ASSERT_TRUE(window.Save());
    window.CloseMap();
    EXPECT_TRUE(session->Documents().empty());
    EXPECT_FALSE(window.AddSubTopic(QStringLiteral("nowhere")));

    ASSERT_TRUE(session->Open(file, &error));
    // The session opened the map without the window's help, so the window has to be told before
    // its commands are used again.
    window.ShowActiveMap();
    MapDocument& map = session->Active()->Map();
    rux::xml::XmlNode reopened = map.FindTopic(pack.toStdWString());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(map.Text(reopened), L"Pack desks");
    ASSERT_EQ(map.TopicRelationships(reopened).size(), 1u);
    EXPECT_EQ(map.Text(map.LabelTopics(map.TopicRelationships(reopened)[0]).at(0)), L"SS");
    window.SelectTopic(crates);
    ASSERT_TRUE(window.DeleteSelected());
    // The deletion was not saved, so the file still holds the topic. The map reference stays in
    // use after this call, so Reload has to keep the same document object.
    ASSERT_TRUE(window.Reload()) << "reading the file again brings the deleted topic back";
    EXPECT_TRUE(map.FindTopic(crates.toStdWString()));
    QApplication::processEvents();
    fs::remove(file);
}

} // namespace
