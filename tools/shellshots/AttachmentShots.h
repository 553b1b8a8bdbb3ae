#pragma once
// The attachment manager of a task, with a few files attached and one chosen.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <QDir>
#include <QWidget>

// Saves attachments-dialog.png into folder; the files attached for it are removed again. False when it failed.
bool SaveAttachmentShots(QWidget& owner, ITaskTree& tree, const QDir& folder);
