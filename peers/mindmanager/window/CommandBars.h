#pragma once
// Version 5's add-in commands in the map window. A command placed with code
// 17 goes into the Topic menu (it acts on the selected topic), one placed with
// code 11 into the Tools menu; the placement's flag starts a group there. The
// commands of bar 3 form the Add-ins tool bar, with their pictures. Each
// entry raises its command's click; the menus ask their commands for their
// state as they open, and UpdateStates asks every shown command.

#include <QObject>

#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace rux::mindmap {

class MapSession;

class CommandBars : public QObject {
public:
    static constexpr long kTopicMenuCode = 17;
    static constexpr long kToolsMenuCode = 11;
    static constexpr std::size_t kAddinBar = 3; // from 1

    CommandBars(std::shared_ptr<MapSession> session, QMainWindow* window);

    // Shows the session's commands again (after add-ins were loaded or unloaded).
    void Rebuild();
    // Asks every shown command whether it is enabled and checked.
    void UpdateStates();

    QMenu* TopicMenu() const { return topicMenu_; }
    QMenu* ToolsMenu() const { return toolsMenu_; }
    QToolBar* AddinBar() const { return addinBar_; }

private:
    QAction* AddEntry(const std::wstring& commandName);
    void Clear();

    std::shared_ptr<MapSession> session_;
    QMenu* topicMenu_;
    QMenu* toolsMenu_;
    QToolBar* addinBar_;
};

} // namespace rux::mindmap
