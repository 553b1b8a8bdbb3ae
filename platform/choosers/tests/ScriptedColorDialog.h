#pragma once
// The colour dialog answered without a screen, for tests that put it in place
// with ScopedChooserProvider: each request's first colour is noted, and the
// answer is the colour set, or Cancel while none is.

#include "platform/choosers/ChooserServices.h"

#include <optional>
#include <vector>

namespace rux::choosers::testing {

class ScriptedColorDialog : public IChooserProvider {
public:
    ColorAnswer ChooseColor(const ColorRequest& request) override
    {
        shown.push_back(request.color);
        ColorAnswer result;
        result.accepted = answer.has_value();
        result.color = answer.value_or(0);
        return result;
    }
    FontAnswer ChooseFont(const FontRequest&) override { return {}; }
    FolderAnswer BrowseForFolder(const FolderRequest&) override { return {}; }

    std::optional<COLORREF> answer;
    std::vector<COLORREF> shown; // the colour each request started on, in order
};

} // namespace rux::choosers::testing
