/*
 * Edits the settings fonts in fonts_, a copy that SetChartControl reads from the chart; the page
 * itself never writes it back. Activating the page fills the lists and selects the first item,
 * which loads that item's font into the controls. From then on each change of a control goes
 * straight into the font at selected_, and the sample is redrawn from the controls.
 */
#include "app/options/parameters/RuxParametersFontsSheet.h"

#include "common/text/TextValues.h"
#include "platform/choosers/ChooserServices.h"
#include "platform/choosers/FontDescriptions.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"
#include "platform/gdi/objects/FontFaces.h"

#include <QAbstractButton>
#include <QPixmap>

#include <algorithm>

namespace rux::options {

namespace {

using Page = RuxParametersFontsSheet;

// The place in this array is the row in the item list and also the index into fonts_, so the three
// must keep the same order.
constexpr const wchar_t* kItemKeys[kSettingsFontCount] = {L"sGroupTasks",         L"sTasksFonts",
                                                          L"sResourcesItem",      L"sDefaultItem",
                                                          L"sFontPrintTaskNotes", L"sFontPrintTaskNotesTitle"};
constexpr const wchar_t* kSizes[] = {L"6", L"8", L"10", L"12", L"14", L"16", L"20", L"24", L"26"};
// Must be one of kSizes, or the size list would start without a choice.
constexpr const wchar_t* kFirstSize = L"8";

// What the default item leaves to the other fonts.
constexpr int kOtherThanFace[] = {Page::kItalicId, Page::kBoldId, Page::kBackgroundId, Page::kTextColorId,
                                  Page::kSizeListId};

// Captions are translation keys, not texts to show. The face list sorts itself, so a face has to
// be found by its text; the size list does not, because sorted as text "10" would come before "8".
dialogs::DialogTemplate FontsPageTemplate()
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = Page::kTemplateId;
    page.caption = L"diFonts";
    page.width = 252;
    page.height = 170;
    page.controls = {
        StaticText(-1, L"difItem", {7, 7, 100, 8}),
        ListBox(Page::kItemListId, {7, 17, 110, 80}, LBS_NOTIFY | WS_TABSTOP),
        StaticText(-1, L"difFont", {125, 7, 120, 8}),
        ComboBox(Page::kFaceListId, {125, 17, 120, 120}, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP),
        StaticText(-1, L"difSize", {125, 35, 60, 8}),
        ComboBox(Page::kSizeListId, {125, 45, 50, 100}, CBS_DROPDOWNLIST | WS_TABSTOP),
        StaticText(-1, L"difColors", {125, 63, 120, 8}),
        Button(Page::kBackgroundId, L"difBackground", {125, 73, 58, 14}, WS_TABSTOP),
        Button(Page::kTextColorId, L"difForeground", {187, 73, 58, 14}, WS_TABSTOP),
        CheckBox(Page::kItalicId, L"difItalic", {125, 93, 58, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
        CheckBox(Page::kBoldId, L"difBold", {187, 93, 58, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
        StaticText(Page::kSampleId, L"difSampleText", {7, 110, 238, 53}, SS_CENTER | SS_SUNKEN),
    };
    return page;
}

// The source of faces used when the constructor is given none.
std::vector<std::wstring> InstalledFaces()
{
    std::vector<std::wstring> faces;
    for (const choosers::FontFamilyInfo& family : choosers::EnumerateFontFamilies())
        faces.push_back(family.name);
    return faces;
}

// Compares whole texts with case and gives -1 when nothing matches, which SetCurrentIndex takes as
// no choice.
int FindExact(const QWidget* list, const std::wstring& text)
{
    for (int i = 0; i < dialogs::ItemCount(list); ++i)
        if (dialogs::ItemText(list, i) == text)
            return i;
    return -1;
}

int ParsePoints(const std::wstring& text)
{
    LONG points = 0;
    common::ParseInteger(text.c_str(), points);
    return int(points);
}

} // namespace

LOGFONTW SampleFontDescription(const std::wstring& face, int points, bool bold, bool italic)
{
    LOGFONTW font;
    // The fraction is cut off: 8 points give 14.4 and so 14, 10 points give 18.
    font.lfHeight = LONG(points * 1.8);
    font.lfWeight = bold ? 700 : 400;
    font.lfItalic = italic ? 1 : 0;
    // The name field has a fixed size, so a longer face name is cut to leave room for the closing
    // zero.
    const size_t length = std::min(face.size(), size_t(LF_FACESIZE - 1));
    std::copy_n(face.begin(), length, font.lfFaceName);
    font.lfFaceName[length] = 0;
    return font;
}

RuxParametersFontsSheet::RuxParametersFontsSheet(FaceSource faces)
    : PropertyPage(FontsPageTemplate()), faces_(faces ? std::move(faces) : FaceSource(InstalledFaces))
{
}

// Replaces all the fonts at once, so edits made on the page before this call are lost.
void RuxParametersFontsSheet::SetChartControl(IGanttChartControl* chart)
{
    fonts_ = ReadSettingsFonts(chart);
}

bool RuxParametersFontsSheet::OnInitDialog()
{
    const bool result = PropertyPage::OnInitDialog();
    TranslateDialog();
    return result;
}

// Runs each time the page is activated and goes back to the first item. Edits survive this, as
// they are already in fonts_ and not only in the controls.
bool RuxParametersFontsSheet::OnSetActive()
{
    FillLists();
    SelectItem(0);
    return PropertyPage::OnSetActive();
}

void RuxParametersFontsSheet::FillLists()
{
    QWidget* items = Item(kItemListId);
    dialogs::ResetContent(items);
    for (const wchar_t* key : kItemKeys)
        dialogs::AddString(items, dialogs::TranslateText(key));
    QWidget* faceList = Item(kFaceListId);
    // Has to be read before the loop adds faces. On later activations the list is kept, only
    // missing faces are added and the choice stays.
    const bool first = dialogs::ItemCount(faceList) == 0;
    for (const std::wstring& face : faces_())
        if (FindExact(faceList, face) < 0)
            dialogs::AddString(faceList, face);
    // A new list shows no face until one is chosen or a font names one it holds.
    if (first)
        dialogs::SetCurrentIndex(faceList, -1);
    QWidget* sizes = Item(kSizeListId);
    dialogs::ResetContent(sizes);
    for (const wchar_t* size : kSizes)
        dialogs::AddString(sizes, size);
    // The reset dropped the choice. SelectItem replaces this size when the font's own is in the
    // list.
    dialogs::SetCurrentIndex(sizes, FindExact(sizes, kFirstSize));
}

// Loads one font into the controls. index must lie within fonts_, as it is used unchecked;
// OnCommand tests the list's index before it calls.
void RuxParametersFontsSheet::SelectItem(int index)
{
    dialogs::SetCurrentIndex(Item(kItemListId), index);
    selected_ = index;
    const SettingsFont& font = fonts_[size_t(index)];
    // A face or size that its list does not hold leaves the previous choice showing. A font of
    // size 9, for example, finds no entry, and fonts_ keeps the 9 until the user picks a size.
    if (const int face = FindExact(Item(kFaceListId), font.name); face >= 0)
        dialogs::SetCurrentIndex(Item(kFaceListId), face);
    if (const int size = FindExact(Item(kSizeListId), std::to_wstring(font.size)); size >= 0)
        dialogs::SetCurrentIndex(Item(kSizeListId), size);
    ShowButtonColor(kBackgroundId, font.background);
    ShowButtonColor(kTextColorId, font.color);
    CheckButton(kBoldId, font.bold != VARIANT_FALSE ? BST_CHECKED : BST_UNCHECKED);
    CheckButton(kItalicId, font.italic != VARIANT_FALSE ? BST_CHECKED : BST_UNCHECKED);
    RefreshSample();
    // Run for every item, so the controls the default item disables come back with the next one.
    for (const int id : kOtherThanFace)
        EnableItem(id, index != kDefaultItem);
}

bool RuxParametersFontsSheet::OnCommand(int id, WORD code)
{
    // Null as long as no item is selected; the controls then change only the sample.
    SettingsFont* font = selected_ >= 0 ? &fonts_[size_t(selected_)] : nullptr;
    if (id == kItemListId && code == LBN_SELCHANGE) {
        if (const int index = dialogs::CurrentIndex(Item(kItemListId)); index >= 0 && index < kSettingsFontCount)
            SelectItem(index);
        return true;
    }
    if (id == kFaceListId && code == CBN_SELCHANGE) {
        if (font)
            font->name = ItemText(kFaceListId);
    } else if (id == kSizeListId && code == CBN_SELCHANGE) {
        if (font)
            font->size = ParsePoints(ItemText(kSizeListId));
    } else if ((id == kBoldId || id == kItalicId) && code == BN_CLICKED) {
        if (font) {
            // Both boxes are read whichever was clicked. SelectItem has set them from this font,
            // so the other one writes back what it held.
            font->bold = IsButtonChecked(kBoldId) == BST_CHECKED ? VARIANT_TRUE : VARIANT_FALSE;
            font->italic = IsButtonChecked(kItalicId) == BST_CHECKED ? VARIANT_TRUE : VARIANT_FALSE;
        }
    } else if ((id == kBackgroundId || id == kTextColorId) && code == BN_CLICKED) {
        // Returns without the refresh below, since ChooseColor redraws the sample itself and a
        // cancelled chooser has changed nothing.
        AskColor(id);
        return true;
    } else {
        return PropertyPage::OnCommand(id, code);
    }
    RefreshSample();
    return true;
}

void RuxParametersFontsSheet::AskColor(int buttonId)
{
    choosers::ColorRequest request;
    request.owner = Window();
    // The chooser opens on the colour the button shows now.
    request.color = buttonId == kBackgroundId ? background_ : textColor_;
    const choosers::ColorAnswer answer = choosers::ChooseColor(request);
    if (answer.accepted)
        ChooseColor(buttonId, answer.color);
}

void RuxParametersFontsSheet::ChooseColor(int buttonId, COLORREF color)
{
    // Must come first: it stores the colour in background_ or textColor_, and both are copied into
    // the font below. The one not chosen still holds the value loaded from that font.
    ShowButtonColor(buttonId, color);
    SetModified();
    if (selected_ >= 0) {
        SettingsFont& font = fonts_[size_t(selected_)];
        font.color = textColor_;
        font.background = background_;
    }
    RefreshSample();
}

void RuxParametersFontsSheet::ShowButtonColor(int buttonId, COLORREF color)
{
    (buttonId == kBackgroundId ? background_ : textColor_) = color;
    // The colour is stored before the button is looked up, so it is kept even when the control
    // does not exist.
    auto* button = ItemAs<QAbstractButton>(buttonId);
    if (!button)
        return;
    QPixmap swatch(12, 12);
    // A COLORREF holds red in its lowest byte, then green, then blue, so 0x0000FF is pure red.
    swatch.fill(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    button->setIcon(QIcon(swatch));
}

// Describes the font from what the controls show and not from fonts_, so the controls must be set
// before it is called. The colours reach the sample separately, through OnCtlColor.
void RuxParametersFontsSheet::RefreshSample()
{
    sample_ = SampleFontDescription(ItemText(kFaceListId), ParsePoints(ItemText(kSizeListId)),
                                    IsButtonChecked(kBoldId) == BST_CHECKED, IsButtonChecked(kItalicId) == BST_CHECKED);
    if (QWidget* sample = Item(kSampleId))
        sample->setFont(gdi::FontFromDescription(sample_));
    if (Window())
        Window()->update();
}

std::optional<dialogs::ControlColors> RuxParametersFontsSheet::OnCtlColor(UINT message, int id)
{
    SetModified();
    // Only the sample is drawn in the chosen colours; the other controls keep what the base page
    // gives them.
    if (id != kSampleId)
        return PropertyPage::OnCtlColor(message, id);
    dialogs::ControlColors colors;
    colors.text = textColor_;
    colors.background = background_;
    return colors;
}

} // namespace rux::options
