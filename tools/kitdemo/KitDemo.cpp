// kit_demo [--save-dir <folder>]: the desktop kit's demo window. With
// --save-dir it saves window.png, menu.png, undo-list.png, docked-panes.png,
// autohidden-panes.png, sliding-pane.png and dialog.png there and ends.

#include "tools/kitdemo/DemoFrame.h"
#include "tools/pictures/Pictures.h"

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/PaneDocking.h"
#include "platform/frame/UndoRedoButton.h"

#include "common/settings/Translator.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

using rux::common::InitTranslator;
using rux::common::ReleaseTranslator;
using rux::common::Translator;

namespace {

// Takes the pictures one after another on the live window, undoing each change of view before the
// next. After the first pair, Save stands before "&& ok", so a failure is remembered but later
// pictures are still tried.
bool SaveAll(rux::demo::DemoFrame& demo, const QDir& folder)
{
    using namespace rux::frame;
    MainFrame& frame = demo.Frame();
    bool ok = Save(Shot(frame), folder, "window.png") && Save(Shot(frame), folder, "docked-panes.png");

    // The Edit menu dropped down from the menu bar.
    QAction* edit = frame.menuBar()->actions().value(1);
    // The second entry is Edit by the order of the menu template; value() gives null if there is
    // none.
    frame.menuBar()->setActiveAction(edit);
    Settle();
    QMenu* popup = edit ? edit->menu() : nullptr;
    ok = Save(Shot(frame, {popup}), folder, "menu.png") && ok;
    if (popup)
        popup->close();

    // The undo button's list of steps, two of them picked.
    auto* undo = qobject_cast<UndoRedoButton*>(frame.ToolBar(ID_VIEW_TOOLBAR)->WidgetOf(57643));
    if (undo) {
        undo->DropDown()->popup(undo->mapToGlobal(QPoint(0, undo->height())));
        Settle();
        undo->SelectUpTo(1);
        ok = Save(Shot(frame, {undo->DropDown()}), folder, "undo-list.png") && ok;
        undo->DropDown()->close();
    }

    // These are the pane ids kTaskInfo and kTaskNote, private to DemoFrame.cpp. A pane is hidden
    // at the edge before it is slid in, and the slide is cancelled before both are docked again.
    frame.Panes().SetAutoHide(40054, true);
    frame.Panes().SetAutoHide(40055, true);
    ok = Save(Shot(frame), folder, "autohidden-panes.png") && ok;
    frame.Panes().SlideIn(40055);
    ok = Save(Shot(frame), folder, "sliding-pane.png") && ok;
    frame.Panes().CancelSlide();
    frame.Panes().SetAutoHide(40054, false);
    frame.Panes().SetAutoHide(40055, false);

    bool dialogSaved = false;
    // Stands in for the user while it is in scope: EditTask opens the dialog, and this saves its
    // picture and ends it. IDCANCEL keeps the sample row unchanged. If no dialog opens,
    // dialogSaved stays false and the run fails.
    rux::dialogs::ScopedModalRunner runner([&](QWidget& window) {
        dialogSaved = Save(Shot(window), folder, "dialog.png");
        rux::dialogs::DialogOf(&window)->EndDialog(IDCANCEL);
    });
    demo.EditTask();
    return ok && dialogSaved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const char* saveDir = nullptr;
    // A --save-dir without a folder after it is ignored and the window opens normally; if it is
    // repeated, the last one counts.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--save-dir") == 0 && i + 1 < argc)
            saveDir = argv[++i];

    // Must precede DemoFrame, whose constructor already translates its texts.
    const std::shared_ptr<Translator> translator = InitTranslator(RUX_DEMO_LANGUAGES);
    rux::dialogs::ScopedTranslator dialogTexts([](std::wstring_view key) { return Translator::Translate(key); });
    int result = 0;
    {
        // The inner block destroys the window before the translator is released.
        rux::demo::DemoFrame demo;
        demo.Frame().show();
        // Brings command states up to date for the pictures, since no event loop runs in save
        // mode.
        demo.Frame().RunIdleUpdate();
        if (saveDir) {
            QDir().mkpath(QString::fromLocal8Bit(saveDir));
            result = SaveAll(demo, QDir(QString::fromLocal8Bit(saveDir))) ? 0 : 1;
        } else {
            result = application.exec();
        }
    }
    ReleaseTranslator(translator);
    return result;
}
