#pragma once
// Asks the name under which a calendar file is imported. It proposes a copy's
// name of the name it was given and refuses an empty name.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::calendarpage {

class RuxImportCalendarParametrs : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5078;
    static constexpr int kNameId = 1015;

    RuxImportCalendarParametrs();

    // Set before the run: the name to propose a copy of; after OK, the name typed.
    std::wstring name;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

} // namespace rux::calendarpage
