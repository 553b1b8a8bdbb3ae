#include "tools/shellshots/DialogShots.h"

#include "app/shell/dialogs/DocumentPropertiesDialog.h"
#include "app/shell/dialogs/FooterHeaderDialog.h"

#include <QApplication>

#include <cstdio>

namespace {

bool SaveDialog(rux::dialogs::Dialog& dialog, QWidget& owner, const QDir& folder, const char* name)
{
    if (!dialog.Create(&owner))
        return false;
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const bool saved = dialog.Window()->grab().save(folder.filePath(QString::fromLatin1(name)));
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "saved" : "cannot save", name);
    dialog.DestroyWindow();
    return saved;
}

} // namespace

bool SaveDialogShots(QWidget& owner, const QDir& folder)
{
    rux::shell::DocumentPropertiesDialog properties;
    properties.name = L"Office move";
    properties.description = L"Moving the team to the new site on the third floor.\r\nBudget agreed in March.";
    bool ok = SaveDialog(properties, owner, folder, "properties-dialog.png");

    rux::shell::FooterHeaderDialog headerFooter;
    headerFooter.header = L"Office move";
    headerFooter.footer = L"/p///pc";
    ok = SaveDialog(headerFooter, owner, folder, "header-footer-dialog.png") && ok;
    return ok;
}
