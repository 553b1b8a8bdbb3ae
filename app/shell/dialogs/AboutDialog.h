#pragma once
// The About box: the program's name and version, the copyright lines and OK.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::shell {

class AboutDialog : public dialogs::Dialog {
public:
    static constexpr int kVersionId = 1149;

    // version: the text appended, after a blank, to the version line.
    explicit AboutDialog(std::wstring version);

protected:
    bool OnInitDialog() override;

private:
    std::wstring version_;
};

} // namespace rux::shell
