/*
 * Fills two menus and a tool bar of the main window with the session's add-in commands and keeps
 * their enabled and checked states current. An entry stores its command's name, not a pointer, so
 * clicks and state queries look the command up in the session at that moment. Rebuild empties
 * everything, adds the entries anew and ends with UpdateStates, which also runs after a click.
 */
#include "peers/mindmanager/window/CommandBars.h"

#include "peers/mindmanager/objects/MapCommands.h"
#include "peers/mindmanager/objects/MapSession.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace rux::mindmap {

namespace {

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

} // namespace

CommandBars::CommandBars(std::shared_ptr<MapSession> session, QMainWindow* window)
    : QObject(window), session_(std::move(session))
{
    topicMenu_ = window->menuBar()->addMenu(tr("&Topic"));
    toolsMenu_ = window->menuBar()->addMenu(tr("T&ools"));
    addinBar_ = window->addToolBar(tr("Add-ins"));
    addinBar_->setObjectName(QStringLiteral("AddinBar"));
    addinBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QMenu* menu : {topicMenu_, toolsMenu_})
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateStates(); });
    Rebuild();
}

void CommandBars::Clear()
{
    for (QMenu* menu : {topicMenu_, toolsMenu_})
        menu->clear();
    addinBar_->clear();
}

// commandName must name a command the session knows, since the lookup's result is used at once;
// Rebuild passes names taken from the session's own lists.
QAction* CommandBars::AddEntry(const std::wstring& commandName)
{
    CommandObject* command = session_->FindCommand(commandName);
    auto* action = new QAction(Q(command->CaptionText()), this);
    action->setData(Q(commandName));
    action->setCheckable(true);
    if (!command->ImageFile().empty())
        action->setIcon(QIcon(Q(command->ImageFile())));
    connect(action, &QAction::triggered, this, [this, name = commandName] {
        if (CommandObject* clicked = session_->FindCommand(name))
            clicked->RaiseClick();
        // A click flips the check mark of a checkable action by itself, so the real state is read
        // back from the command.
        UpdateStates();
    });
    return action;
}

void CommandBars::Rebuild()
{
    Clear();
    for (const CComPtr<CommandObject>& command : session_->Commands()) {
        QMenu* menu = command->PlacementCode() == kTopicMenuCode   ? topicMenu_
                      : command->PlacementCode() == kToolsMenuCode ? toolsMenu_
                                                                   : nullptr;
        if (!menu)
            continue;
        // A flagged command that comes first in its menu gets no separator, as no group stands
        // above it.
        if (command->PlacementFlag() && !menu->isEmpty())
            menu->addSeparator();
        menu->addAction(AddEntry(command->CommandName()));
    }
    // kAddinBar counts from 1 but Bar takes an index from 0, so bar 3 is read as index 2.
    for (const CComPtr<CommandObject>& command : session_->Bar(kAddinBar - 1))
        addinBar_->addAction(AddEntry(command->CommandName()));
    addinBar_->setVisible(!addinBar_->actions().isEmpty());
    topicMenu_->menuAction()->setVisible(!topicMenu_->isEmpty());
    toolsMenu_->menuAction()->setVisible(!toolsMenu_->isEmpty());
    UpdateStates();
}

void CommandBars::UpdateStates()
{
    QList<QAction*> actions = topicMenu_->actions() + toolsMenu_->actions() + addinBar_->actions();
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        CommandObject* command = session_->FindCommand(action->data().toString().toStdWString());
        // A command the session no longer finds stays disabled and unchecked.
        bool enabled = false, checked = false;
        if (command)
            command->RaiseUpdateState(&enabled, &checked);
        action->setEnabled(enabled);
        action->setChecked(checked);
    }
}

} // namespace rux::mindmap
