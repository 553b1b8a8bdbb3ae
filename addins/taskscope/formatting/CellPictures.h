#pragma once
// The project view's cell pictures, the module's own art loaded through the
// sheet: percent squares by percent choice, priority badges by priority, and
// the note and attachment markers (entry 1 of each; entry 0 is blank).

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <vector>

namespace rux::taskscope {

inline constexpr const char* kTaskscopeArt = "taskscope"; // the module's art set

struct CellPictures {
    std::vector<CComPtr<IDispatch>> percent;    // choices 0 to 8: pictures 205 to 213
    std::vector<CComPtr<IDispatch>> priority;   // priorities 0 to 9: 244 (blank), 201, 204, 202, 214 to 216, 218 to 220
    std::vector<CComPtr<IDispatch>> note;       // 244, 245
    std::vector<CComPtr<IDispatch>> attachment; // 244, 246
};

// Appends the pictures in list order; the first picture that does not load
// ends the loading, keeping those loaded so far. That failure is returned.
HRESULT LoadCellPictures(IGrid* sheet, CellPictures& pictures);

// Lets go of the percent and priority pictures; their entries stay, null.
void ReleasePercentAndPriorityPictures(CellPictures& pictures);

// The choice (0 to 8) whose picture is this very object, -1 for none.
LONG PercentPictureToChoice(const CellPictures& pictures, IDispatch* picture);
// The priority (1 to 9) whose picture is this very object, 0 for none.
LONG PriorityPictureToValue(const CellPictures& pictures, IDispatch* picture);

} // namespace rux::taskscope
