#pragma once
// The choosers as the user sees them: QColorDialog, QFontDialog and a folder
// dialog that starts at the root and keeps only the root in its side bar.

#include "platform/choosers/ChooserServices.h"

namespace rux::choosers {

class QtChooserProvider : public IChooserProvider {
public:
    ColorAnswer ChooseColor(const ColorRequest& request) override;
    FontAnswer ChooseFont(const FontRequest& request) override;
    FolderAnswer BrowseForFolder(const FolderRequest& request) override;
};

} // namespace rux::choosers
