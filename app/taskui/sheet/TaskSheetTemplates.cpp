/*
 * Builds the dialog templates of the sheet's pages in memory. All share one page size and take
 * their top boxes from AddSharedBoxes, so these stay in place when the user changes pages. The
 * control IDs are written as numbers and have to agree with the constants in the page classes,
 * such as kNameId and kDurationId.
 */
#include "app/taskui/sheet/TaskSheetTemplates.h"

#include "app/taskui/notes/RichTextCalls.h"

#include "platform/dialogs/DialogStyles.h"

namespace rux::taskui {

namespace {

constexpr int kPageWidth = 262;
constexpr int kPageHeight = 170;

// The lowest byte goes first: 2831 is 0x0B0F and becomes 0F 0B 00 00 in four bytes. The size must
// not exceed 4, as the shift would then pass the width of the value.
void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// The shared name and duration boxes at the top of every page.
void AddSharedBoxes(dialogs::DialogTemplate& page, const wchar_t* nameLabel, const wchar_t* durationLabel)
{
    using namespace dialogs;
    page.controls.push_back(StaticText(-1, nameLabel, {7, 9, 52, 8}));
    // The box ends at 62 + 193 = 255, as the grid does at 7 + 248, which leaves a margin of 7 on a
    // page 262 wide.
    page.controls.push_back(EditBox(1003, {62, 7, 193, 12}, ES_AUTOHSCROLL | WS_TABSTOP));
    page.controls.push_back(StaticText(-1, durationLabel, {7, 27, 52, 8}));
    page.controls.push_back(EditBox(1004, {62, 25, 70, 12}, ES_AUTOHSCROLL | WS_TABSTOP));
}

} // namespace

dialogs::DialogTemplate GeneralPageTemplate()
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = 109;
    page.caption = L"diGeneral";
    page.width = kPageWidth;
    page.height = kPageHeight;
    page.child = true;
    // The shared boxes are added first because the tab order follows the order of the controls.
    AddSharedBoxes(page, L"digName", L"digDuration");
    // Order matters here: UDS_AUTOBUDDY pairs the up-down with the control just before it, so 1006
    // has to follow 1005 directly. It also starts at 242, where the edit box ends (204 + 38). The
    // combo box's height of 120 includes its dropped list.
    const std::vector<ControlTemplate> rest = {
        StaticText(-1, L"digPercentComplete", {140, 27, 62, 8}),
        EditBox(1005, {204, 25, 38, 12}, ES_NUMBER | WS_TABSTOP),
        Control(ControlKind::UpDown, 1006, {242, 25, 10, 12}, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS),
        StaticText(-1, L"digPriority", {7, 45, 52, 8}),
        ComboBox(1008, {62, 43, 100, 120}, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        Control(ControlKind::GroupBox, -1, {7, 62, 248, 48}, 0, L"digDates"),
        StaticText(-1, L"digStart", {15, 77, 44, 8}),
        Control(ControlKind::DateTime, 1010, {62, 75, 80, 12}, DTS_SHORTDATEFORMAT | WS_TABSTOP),
        StaticText(-1, L"digFinish", {15, 93, 44, 8}),
        Control(ControlKind::DateTime, 1011, {62, 91, 80, 12}, DTS_SHORTDATEFORMAT | WS_TABSTOP),
        CheckBox(1012, L"digMilestone", {152, 77, 96, 10}, WS_TABSTOP),
        StaticText(-1, L"digColor", {7, 122, 52, 8}),
        StaticText(1021, L"", {62, 119, 40, 14}, SS_SUNKEN),
        Button(1022, L"digChange", {108, 119, 62, 14}, WS_TABSTOP),
        CheckBox(1024, L"digAutomatic", {178, 121, 74, 10}, WS_TABSTOP),
    };
    page.controls.insert(page.controls.end(), rest.begin(), rest.end());
    return page;
}

dialogs::DialogTemplate GridPageTemplate(int templateId, const wchar_t* caption, const wchar_t* nameLabel,
                                         const wchar_t* durationLabel, const wchar_t* gridLabel, int gridId)
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = templateId;
    page.caption = caption;
    page.width = kPageWidth;
    page.height = kPageHeight;
    page.child = true;
    AddSharedBoxes(page, nameLabel, durationLabel);
    page.controls.push_back(StaticText(-1, gridLabel, {7, 45, 200, 8}));
    // The grid ends at 56 + 107 = 163, again 7 short of the page's height of 170.
    ControlTemplate grid = Control(ControlKind::Hosted, gridId, {7, 56, 248, 107}, WS_TABSTOP, kSimpleGridClassId);
    grid.storedData = TaskGridStoredProperties();
    grid.anchor = Anchor::Fill();
    page.controls.push_back(std::move(grid));
    return page;
}

dialogs::DialogTemplate NotesPageTemplate()
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = 113;
    page.caption = L"diNotes";
    page.width = kPageWidth;
    page.height = kPageHeight;
    page.child = true;
    AddSharedBoxes(page, L"dinName", L"dinDuration");
    page.controls.push_back(StaticText(-1, L"dinNotes", {7, 45, 200, 8}));
    // The rich-text control takes the same rectangle as the grid on the grid pages.
    ControlTemplate control =
        Control(ControlKind::Hosted, 1015, {7, 56, 248, 107}, WS_TABSTOP, notes::kRichTextClassId);
    control.anchor = Anchor::Fill();
    page.controls.push_back(std::move(control));
    return page;
}

// After the version and the extent, each property is a two-byte type tag followed by its value, 26
// bytes in all. The values carry no names, so only their order tells them apart, and a change of
// type must change both tag and size.
std::vector<std::uint8_t> TaskGridStoredProperties()
{
    constexpr std::uint16_t vtBool = 11;
    constexpr std::uint16_t vtI4 = 3;
    std::vector<std::uint8_t> bytes;
    AppendLittleEndian(bytes, 0x00000710, 4); // format version
    AppendLittleEndian(bytes, 6562, 4);       // extent in hundredths of a millimetre
    AppendLittleEndian(bytes, 2831, 4);
    AppendLittleEndian(bytes, vtBool, 2); // Border
    // VARIANT_TRUE is -1, hence all 16 bits set rather than 1.
    AppendLittleEndian(bytes, 0xFFFF, 2);
    AppendLittleEndian(bytes, vtI4, 2); // ColCount
    // Three columns, as many as TaskResourcesPage passes to InitGrid.
    AppendLittleEndian(bytes, 3, 4);
    AppendLittleEndian(bytes, vtBool, 2); // Editable
    AppendLittleEndian(bytes, 0xFFFF, 2);
    return bytes;
}

} // namespace rux::taskui
