#pragma once
// The dialog templates of the task properties sheet's pages, in dialog units:
// General (109), Predecessors (112), Notes (113) and Resources (539). The two grid pages
// host the simple grid by class id with its stored properties (three
// columns, editable, with a border) in the template.

#include "platform/dialogs/DialogTemplate.h"

#include <cstdint>
#include <vector>

namespace rux::taskui {

inline constexpr const wchar_t* kSimpleGridClassId = L"{FE226BAA-D9B5-4285-B2A5-575D0E57748C}";

dialogs::DialogTemplate GeneralPageTemplate();
// The grid page with its caption key, its name and duration labels, its grid label and the grid's id.
dialogs::DialogTemplate GridPageTemplate(int templateId, const wchar_t* caption, const wchar_t* nameLabel,
                                         const wchar_t* durationLabel, const wchar_t* gridLabel, int gridId);

// The Notes page (113): the shared boxes over the rich-text control (1015).
dialogs::DialogTemplate NotesPageTemplate();

// The grid's stored properties: ColCount 3, Editable and Border on.
std::vector<std::uint8_t> TaskGridStoredProperties();

} // namespace rux::taskui
