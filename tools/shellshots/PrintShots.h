#pragma once
// Pictures of the print dialogs: the print parameters sheet set as a user
// would for two pages across in landscape, its time-scale page, the sheet
// print preview of the resources sheet and its page setup.

#include "app/shell/RuxGanttDisplayApplication.h"

#include <QDir>

// Saves print-parameters.png, print-scale.png, sheet-preview.png and page-setup.png; false when one could not be saved.
bool SavePrintShots(rux::shell::RuxGanttDisplayApplication& central, const QDir& folder);
