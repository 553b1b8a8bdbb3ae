#pragma once
// The list of document types the user picks from for New and Export. Tests
// put an answer in place of the dialog.

#include "platform/base/WinHandles.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::shell {

class DocTypeChooser {
public:
    using Answer = std::function<int(const std::vector<std::wstring>& names)>;

    // The chosen row, -1 when the user cancelled. The first row is chosen at the start.
    static int Choose(HWND owner, const std::wstring& caption, const std::vector<std::wstring>& names);

    // Answers in place of the dialog while set; an empty answer brings the dialog back.
    static void SetAnswerForTesting(Answer answer);
};

} // namespace rux::shell
