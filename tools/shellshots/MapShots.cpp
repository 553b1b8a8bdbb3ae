/*
 * Opens the first menu of the frame's menu bar, pops up its Import/Export sub-menu beside it and
 * pictures the window with both. The entries are found by their texts, and a step that finds
 * nothing leaves a null pointer for the next one to test, so without the sub-menu the picture is
 * skipped and the result is false.
 */
#include "tools/shellshots/MapShots.h"

#include "app/shell/frame/GanttMainFrame.h"
#include "tools/pictures/Pictures.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

using rux::shell::GanttMainFrame;

namespace {

// The action of the menu whose text, without its "&", starts with the text.
QAction* ActionNamed(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text().remove(QLatin1Char('&')).startsWith(text))
            return action;
    return nullptr;
}

} // namespace

bool SaveMapShots(GanttMainFrame& frame, const QDir& folder)
{
    QAction* file = frame.Window().menuBar()->actions().value(0);
    frame.Window().menuBar()->setActiveAction(file);
    Settle();
    QMenu* fileMenu = file ? file->menu() : nullptr;
    QAction* exchange = fileMenu ? ActionNamed(*fileMenu, QStringLiteral("Import/Export")) : nullptr;
    QMenu* exchangeMenu = exchange ? exchange->menu() : nullptr;
    bool ok = exchangeMenu != nullptr;
    if (ok) {
        fileMenu->setActiveAction(exchange);
        // actionGeometry is in the menu's own coordinates while popup wants screen ones, hence
        // mapToGlobal.
        exchangeMenu->popup(fileMenu->mapToGlobal(fileMenu->actionGeometry(exchange).topRight()));
        Settle();
        ok = ActionNamed(*exchangeMenu, QStringLiteral("Export as Mind Map")) != nullptr &&
             ActionNamed(*exchangeMenu, QStringLiteral("Add Tasks from Mind Map")) != nullptr;
        if (!ok)
            std::fprintf(stderr, "ruxgantt_shots: the map commands are not in the Import/Export menu\n");
        // Save stands before "&& ok", so the picture is still written when a map command is
        // missing.
        ok = Save(Shot(frame.Window(), {fileMenu, exchangeMenu}), folder, "import-export-menu.png") && ok;
        exchangeMenu->close();
    }
    if (fileMenu)
        fileMenu->close();
    return ok;
}
