#pragma once
// The project view's three options, kept in the document's parameter map under
// their own names: pictures for priorities and for percentages, and the form of
// duration texts.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::taskscope {

enum DurationFormat : LONG { kDurationFull = 0, kDurationShort = 1, kDurationHours = 2 };

struct ViewOptions {
    bool showPriorityAsImage = true;
    bool showPercentDoneAsImage = true;
    LONG durationFormat = kDurationFull; // any value but 0 and 1 gives whole hours
};

// Copies the options the map holds ("ShowPercentDoneAsImage",
// "ShowPriorityAsImage", "CurrentDurationFormat"); an option the map lacks, or
// every option when there is no map, stays as it was.
void ReadViewOptions(IDocumentData* document, ViewOptions& options);
void ReadViewOptions(IParametersMap* parameters, ViewOptions& options);

} // namespace rux::taskscope
