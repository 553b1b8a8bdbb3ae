#pragma once
// The second page of the parameters sheet: the chart control's six settings
// fonts, each with face, size, background and text colour, bold and italic,
// and a sample. The page only edits its copies of the fonts; the sheet's
// apply step writes back those that have a face name. The default font
// (item 3) takes only a face.

#include "app/options/parameters/SettingsFont.h"

#include "platform/dialogs/PropertyPage.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::options {

class RuxParametersFontsSheet : public dialogs::PropertyPage {
public:
    static constexpr int kTemplateId = 5008;
    static constexpr int kItemListId = 1055;
    static constexpr int kFaceListId = 1050;
    static constexpr int kSizeListId = 1047;
    static constexpr int kBackgroundId = 1062;
    static constexpr int kTextColorId = 1063;
    static constexpr int kBoldId = 1056;
    static constexpr int kItalicId = 1057;
    static constexpr int kSampleId = 1059;
    // The item that sets only the face of the task tree's font.
    static constexpr int kDefaultItem = 3;

    // The face names installed, as the face list offers them; a name may come more than once.
    using FaceSource = std::function<std::vector<std::wstring>()>;

    explicit RuxParametersFontsSheet(FaceSource faces = {});

    // Reads the six fonts from the chart control.
    void SetChartControl(IGanttChartControl* chart);
    const SettingsFonts& Fonts() const { return fonts_; }
    // The item the page edits, -1 before the first choice.
    int SelectedItem() const { return selected_; }
    // The description the sample was last made from.
    const LOGFONTW& SampleDescription() const { return sample_; }

    // Each time the page is shown: the lists filled again and the first item chosen.
    bool OnSetActive() override;

    // A colour the user chose in one of the two colour buttons.
    void ChooseColor(int buttonId, COLORREF color);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    std::optional<dialogs::ControlColors> OnCtlColor(UINT message, int id) override;

private:
    void FillLists();
    void SelectItem(int index);
    void RefreshSample();
    void ShowButtonColor(int buttonId, COLORREF color);
    void AskColor(int buttonId);

    FaceSource faces_;
    SettingsFonts fonts_;
    int selected_ = -1;
    COLORREF background_ = 0xFFFFFF;
    COLORREF textColor_ = 0;
    LOGFONTW sample_{};
};

// The sample's font: a cell height of 1.8 units per point, cut to a whole unit.
LOGFONTW SampleFontDescription(const std::wstring& face, int points, bool bold, bool italic);

} // namespace rux::options
