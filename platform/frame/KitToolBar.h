#pragma once
// A tool bar built from command ids: one button per id with the command's icon
// and tooltip, separators for 0. A button's place can be taken by a control (a
// combo box, a colour button, an undo list button) that keeps the button's id.
// Clicking a button reports its command.

#include "platform/base/WinTypes.h"
#include "platform/frame/CommandTarget.h"

#include <QToolBar>

#include <vector>

namespace rux::frame {

class CommandManager;

class KitToolBar : public QToolBar {
    Q_OBJECT
public:
    KitToolBar(UINT id, const QString& title, QWidget* parent = nullptr);

    UINT Id() const { return id_; }

    // Replaces every button by those of the ids.
    void Load(const std::vector<UINT>& buttons, const CommandManager& commands);
    // Appends a button; null for id 0, which makes a separator.
    QAction* AppendButton(UINT id, const CommandManager& commands);
    // Removes the first button of the id; false when there is none.
    bool RemoveButton(UINT id);
    // Puts the control at the button index in place of the button there, taking its id.
    bool SetControl(int index, QWidget* control);
    // Puts the control in place of the first button of the id.
    bool ReplaceButton(UINT id, QWidget* control);
    // Takes the texts and icons of the commands again.
    void RefreshTexts(const CommandManager& commands);

    int ButtonCount() const;
    // The id at the index (0 for separators), or -1 beyond the end.
    long ButtonId(int index) const;
    int IndexOf(UINT id) const;
    QAction* ActionOf(UINT id) const;
    // The control or button widget that shows the id.
    QWidget* WidgetOf(UINT id) const;
    // Every id shown, separators left out.
    std::vector<UINT> Commands() const;

    // Shows the command's state on its button or control.
    void ApplyState(UINT id, const CommandUpdate& state);

signals:
    void CommandChosen(UINT id);

private:
    void Describe(QAction* action, UINT id, const CommandManager& commands);

    UINT id_;
};

// The id a tool-bar action or control stands for, 0 for none.
UINT CommandIdOf(const QObject* object);
void SetCommandIdOf(QObject* object, UINT id);

} // namespace rux::frame
