#pragma once
// Pictures of the program's small dialogs, filled as a user would find them.

#include <QDir>
#include <QWidget>

// Saves properties-dialog.png, header-footer-dialog.png and addins-dialog.png into folder; false when one could not be saved.
bool SaveDialogShots(QWidget& owner, const QDir& folder);
