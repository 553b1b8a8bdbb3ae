/*
 * Turns a list of command ids into tool bar actions and keeps their look and state current. The
 * link between an action and its command is a dynamic property holding the id; lookups search the
 * bar's live action list for it, so no separate table has to be kept in step. Load builds the bar
 * through AppendButton, and SetControl may then swap an action for a widget that inherits the id.
 * From then on ApplyState and RefreshTexts treat plain actions and placed widgets differently,
 * telling them apart by QWidgetAction.
 */
#include "platform/frame/KitToolBar.h"

#include "platform/frame/CommandManager.h"
#include "platform/frame/ToolBarResources.h"

#include <QToolButton>
#include <QWidgetAction>

namespace rux::frame {

namespace {

const char* const kCommandId = "rux.commandId";

} // namespace

UINT CommandIdOf(const QObject* object)
{
    // A property that was never set converts to 0, so a null object, a separator and an untagged
    // action all read as 0.
    return object ? object->property(kCommandId).toUInt() : 0;
}

void SetCommandIdOf(QObject* object, UINT id)
{
    object->setProperty(kCommandId, id);
}

KitToolBar::KitToolBar(UINT id, const QString& title, QWidget* parent) : QToolBar(title, parent), id_(id)
{
    setObjectName(QStringLiteral("bar-%1").arg(id));
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void KitToolBar::Load(const std::vector<UINT>& buttons, const CommandManager& commands)
{
    // actions() returns the list by value, so removing inside the loop does not disturb the
    // iteration. Deletion is deferred so that an action still delivering its signal can finish,
    // and actions with another parent are only taken off the bar.
    for (QAction* action : actions()) {
        removeAction(action);
        if (action->parent() == this)
            action->deleteLater();
    }
    for (UINT id : buttons)
        AppendButton(id, commands);
}

void KitToolBar::Describe(QAction* action, UINT id, const CommandManager& commands)
{
    SetCommandIdOf(action, id);
    const QString tooltip = commands.TooltipOf(id);
    // An empty tooltip leaves the number as the text, so a command 120 without one is labelled
    // "120". An existing icon stays when the command has none.
    action->setText(tooltip.isEmpty() ? QString::number(id) : tooltip);
    action->setToolTip(tooltip);
    action->setStatusTip(commands.StatusOf(id));
    if (const CommandEntry* entry = commands.Find(id); entry && !entry->icon.isNull())
        action->setIcon(entry->icon);
}

QAction* KitToolBar::AppendButton(UINT id, const CommandManager& commands)
{
    if (id == kSeparator) {
        addSeparator();
        return nullptr;
    }
    auto* action = new QAction(this);
    Describe(action, id, commands);
    action->setEnabled(false); // until the first state update says otherwise
    connect(action, &QAction::triggered, this, [this, id] { emit CommandChosen(id); });
    addAction(action);
    return action;
}

bool KitToolBar::RemoveButton(UINT id)
{
    QAction* action = ActionOf(id);
    if (!action)
        return false;
    removeAction(action);
    action->deleteLater();
    return true;
}

bool KitToolBar::SetControl(int index, QWidget* control)
{
    const QList<QAction*> list = actions();
    if (index < 0 || index >= list.size() || !control)
        return false;
    QAction* old = list[index];
    const UINT id = CommandIdOf(old);
    SetCommandIdOf(control, id);
    // The old action marks the position for the insertion, so it may be removed only afterwards.
    // The id goes on both the control and its new action because IndexOf searches actions, not
    // widgets.
    QAction* placed = insertWidget(old, control);
    SetCommandIdOf(placed, id);
    removeAction(old);
    if (old->parent() == this && !qobject_cast<QWidgetAction*>(old))
        old->deleteLater();
    return true;
}

bool KitToolBar::ReplaceButton(UINT id, QWidget* control)
{
    const int index = IndexOf(id);
    return index >= 0 && SetControl(index, control);
}

void KitToolBar::RefreshTexts(const CommandManager& commands)
{
    for (QAction* action : actions()) {
        const UINT id = CommandIdOf(action);
        if (id == 0)
            continue;
        // A placed control only gets the new tooltip; its own text and icon are left alone.
        if (QWidget* control = widgetForAction(action); control && qobject_cast<QWidgetAction*>(action)) {
            control->setToolTip(commands.TooltipOf(id));
            continue;
        }
        Describe(action, id, commands);
    }
}

int KitToolBar::ButtonCount() const
{
    return int(actions().size());
}

long KitToolBar::ButtonId(int index) const
{
    const QList<QAction*> list = actions();
    if (index < 0 || index >= list.size())
        return -1;
    // An action without an id also gives 0, so 0 alone does not prove a separator.
    return list[index]->isSeparator() ? 0 : long(CommandIdOf(list[index]));
}

int KitToolBar::IndexOf(UINT id) const
{
    const QList<QAction*> list = actions();
    for (int index = 0; index < list.size(); ++index)
        if (!list[index]->isSeparator() && CommandIdOf(list[index]) == id)
            return index;
    return -1;
}

QAction* KitToolBar::ActionOf(UINT id) const
{
    const int index = IndexOf(id);
    return index < 0 ? nullptr : actions()[index];
}

QWidget* KitToolBar::WidgetOf(UINT id) const
{
    QAction* action = ActionOf(id);
    return action ? widgetForAction(action) : nullptr;
}

std::vector<UINT> KitToolBar::Commands() const
{
    std::vector<UINT> ids;
    for (QAction* action : actions())
        if (!action->isSeparator() && CommandIdOf(action) != 0)
            ids.push_back(CommandIdOf(action));
    return ids;
}

void KitToolBar::ApplyState(UINT id, const CommandUpdate& state)
{
    // Unlike IndexOf, which stops at the first match, this updates each action with the id, so
    // duplicate buttons stay alike.
    for (QAction* action : actions()) {
        if (action->isSeparator() || CommandIdOf(action) != id)
            continue;
        if (auto* placed = qobject_cast<QWidgetAction*>(action)) {
            if (QWidget* control = widgetForAction(placed))
                control->setEnabled(state.enabled);
            continue;
        }
        action->setEnabled(state.enabled);
        // Checkable is sticky: a command becomes checkable at its first checked state and stays
        // so. After kChecked then kUnchecked, the second call gives false || true, and the button
        // is merely unchecked.
        action->setCheckable(state.check != kUnchecked || action->isCheckable());
        action->setChecked(state.check != kUnchecked);
        // An indeterminate state shows as checked and is told apart by its property.
        action->setProperty("rux.indeterminate", state.check == kIndeterminate);
    }
}

} // namespace rux::frame
