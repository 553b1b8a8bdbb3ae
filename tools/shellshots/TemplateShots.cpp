/*
 * Photographs the template bar in the main window and then the export dialog over it. The pane is
 * pinned open and enlarged before the first picture, and stays so for the second, which shows the
 * frame together with the dialog. Auto-hide is switched on at the end, once both pictures are
 * taken.
 */
#include "tools/shellshots/TemplateShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/templates/RuxExportTemplateParametrs.h"
#include "app/taskui/templates/RuxTemplateBar.h"

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/views/TreeView.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/PaneDocking.h"

#include <QTreeWidgetItem>

using rux::templates::RuxExportTemplateParametrs;
using rux::templates::TreeRoot;

bool SaveTemplateShots(rux::shell::GanttMainFrame& frame, const QDir& folder)
{
    rux::templates::RuxTemplateBar* bar = frame.TemplateBar();
    if (!bar)
        return false;
    frame.Window().Panes().SetAutoHide(rux::shell::kTemplatePane, false);
    // The bar takes most of its dock area, above the panes that share it.
    if (rux::frame::DockPane* pane = frame.Window().Panes().Pane(rux::shell::kTemplatePane)) {
        // Width and height are set by separate calls because resizeDocks works in one direction at
        // a time. A window 900 pixels high asks for a pane of 900 - 200 = 700.
        frame.Window().resizeDocks({pane}, {300}, Qt::Horizontal);
        frame.Window().resizeDocks({pane}, {frame.Window().height() - 200}, Qt::Vertical);
    }
    rux::dialogs::TreeView& tree = bar->Tree();
    QTreeWidgetItem* templates = bar->Root(TreeRoot::Templates);
    tree.Expand(templates);
    tree.Select(templates);
    Settle();
    bool ok = Save(Shot(frame.Window()), folder, "template-bar.png");

    // The dialog as the user fills it in; Cancel, so nothing is written.
    {
        // The inner block limits the runner to this one dialog: it is in place before
        // ExportTemplate is called and gone before the pane is changed back.
        rux::dialogs::ScopedModalRunner runner([&](QWidget& window) {
            rux::dialogs::Dialog* dialog = rux::dialogs::DialogOf(&window);
            if (!dialog)
                return;
            // The name is filled in before the window is shown, so the picture has it.
            dialog->SetItemText(RuxExportTemplateParametrs::kNameId, L"Kitchen renovation");
            window.show();
            Settle();
            ok = Save(Shot(frame.Window(), {&window}), folder, "export-template.png") && ok;
            dialog->PressEscape();
        });
        frame.ExportTemplate(false);
    }
    frame.Window().Panes().SetAutoHide(rux::shell::kTemplatePane, true);
    return ok;
}
