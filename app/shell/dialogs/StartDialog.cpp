/*
 * Draws a start page with a background picture and a column of text links, and acts on the link
 * under the mouse. The static link table and the rectangles built at initialization share one
 * index, which mouse moves store as the hovered row and painting and clicks then use. A click
 * opens the row's page, if it has one, saves the check box and closes the dialog. The GDI objects
 * are kept from initialization until the window or the object is destroyed.
 */
#include "app/shell/dialogs/StartDialog.h"

#include "app/shell/dialogs/UrlMap.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"

namespace rux::shell {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kHoveredText = RGB(255, 0, 0);
constexpr COLORREF kLinkText = RGB(0, 0, 0);
constexpr int kLinkLeft = 130;
constexpr int kLinkRight = 440;
// Rows follow each other without gaps: the first spans 100 to 135, the second 135 to 170, and the
// fourth ends at 240.
constexpr int kLinkTop = 100;
constexpr int kLinkHeight = 35;

struct LinkDescription {
    const wchar_t* textKey;
    const wchar_t* urlKey;
};
// The order here is the order on screen. A null urlKey marks a row that only closes the dialog.
constexpr LinkDescription kLinks[] = {
    {L"sStartRux", nullptr},
    {L"sViewHelp", kHelpUrlKey.data()},
    {L"sWatchVideoTutorial", kVideoUrlKey.data()},
    {L"sShowWhatsNew", kWhatsNewKey.data()},
};

dialogs::DialogTemplate StartTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = StartDialog::kTemplateId;
    dialog.width = 301;
    dialog.height = 185;
    dialog.controls = {CheckBox(StartDialog::kDontShowId, L"sDontShow", {85, 168, 104, 10}, BS_AUTOCHECKBOX)};
    return dialog;
}

} // namespace

StartDialog::StartDialog(std::filesystem::path programFolder, std::wstring language, HWND owner)
    : Dialog(StartTemplate()), programFolder_(std::move(programFolder)), language_(std::move(language)), owner_(owner)
{
}

StartDialog::~StartDialog()
{
    ReleaseDrawingObjects();
}

// Null stands both for an index outside the table and for a row without a page.
const wchar_t* StartDialog::LinkKey(int index)
{
    return index >= 0 && index < int(std::size(kLinks)) ? kLinks[index].urlKey : nullptr;
}

int StartDialog::LinkAt(POINT point) const
{
    for (size_t index = 0; index < links_.size(); ++index) {
        const RECT& r = links_[index].rect;
        // Left and top edges are excluded, right and bottom included, so a shared edge belongs to
        // one row: y = 135 hits row 0, not row 1, and y = 100 hits none.
        if (r.left < point.x && point.x <= r.right && r.top < point.y && point.y <= r.bottom)
            return int(index);
    }
    return -1;
}

bool StartDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    // Frees what an earlier initialization may have left, before the handles are overwritten.
    ReleaseDrawingObjects();
    picture_ = gdi::LoadBitmapResource("app", kPictureId);
    pictureDc_ = CreateCompatibleDC(nullptr);
    // The bitmap that came with the DC is remembered, because it must be selected back before the
    // picture can be deleted.
    if (picture_ && pictureDc_)
        previousBitmap_ = SelectObject(pictureDc_, picture_);
    linkFont_ = CreateFontW(36, 11, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, L"Tahoma");
    TranslateDialog();
    links_.clear();
    for (int index = 0; index < int(std::size(kLinks)); ++index) {
        const int top = kLinkTop + kLinkHeight * index;
        links_.push_back(
            {dialogs::TranslateText(kLinks[index].textKey), RECT{kLinkLeft, top, kLinkRight, top + kLinkHeight}});
    }
    return result;
}

void StartDialog::DoDataExchange(dialogs::DataExchange& exchange)
{
    exchange.Check(kDontShowId, suppress_);
}

std::optional<dialogs::ControlColors> StartDialog::OnCtlColor(UINT, int)
{
    // The check box sits on the picture's white.
    return dialogs::ControlColors{std::nullopt, kWhite};
}

bool StartDialog::OnPaint(HDC dc)
{
    // The picture goes down first, since it would cover the link texts; without it the texts are
    // still drawn.
    if (picture_ && pictureDc_) {
        const QRect client = Window()->rect();
        BitBlt(dc, 0, 0, client.width(), client.height(), pictureDc_, 0, 0, SRCCOPY);
    }
    const HGDIOBJ previousFont = linkFont_ ? SelectObject(dc, linkFont_) : nullptr;
    for (size_t index = 0; index < links_.size(); ++index) {
        const StartLink& link = links_[index];
        SetTextColor(dc, int(index) == hovered_ ? kHoveredText : kLinkText);
        TextOutW(dc, link.rect.left, link.rect.top, link.text.c_str(), int(link.text.size()));
    }
    // The DC belongs to the caller, so it gets its own font back.
    if (previousFont)
        SelectObject(dc, previousFont);
    return true;
}

void StartDialog::OnMouseMove(POINT point)
{
    const int link = LinkAt(point);
    // Moves within one row stop here, so the window is repainted only when the highlight changes.
    if (link == hovered_)
        return;
    hovered_ = link;
    Repaint();
}

void StartDialog::OnLButtonDown(POINT)
{
    // The row comes from the last mouse move, not from the press position; outside the links a
    // press does nothing.
    if (hovered_ < 0)
        return;
    if (const wchar_t* key = LinkKey(hovered_)) {
        const std::wstring address = UrlMap(programFolder_, language_).GetUrl(key);
        // A page that cannot be opened says nothing; the dialog closes all the same.
        if (!address.empty())
            OpenAddress(owner_, address, programFolder_);
    }
    // Takes the check box into suppress_ while the window still exists.
    UpdateData(true);
    EndDialog(IDOK);
}

void StartDialog::OnDestroy()
{
    ReleaseDrawingObjects();
}

void StartDialog::Repaint()
{
    if (QDialog* window = Window())
        window->update();
}

void StartDialog::ReleaseDrawingObjects()
{
    if (pictureDc_) {
        // GDI does not delete a bitmap that is selected into a DC, so the old one is put back
        // first.
        if (previousBitmap_)
            SelectObject(pictureDc_, previousBitmap_);
        DeleteDC(pictureDc_);
    }
    if (picture_)
        DeleteObject(picture_);
    if (linkFont_)
        DeleteObject(linkFont_);
    // Clearing the handles makes a second call harmless: OnDestroy and the destructor both come
    // here.
    pictureDc_ = nullptr;
    picture_ = nullptr;
    previousBitmap_ = nullptr;
    linkFont_ = nullptr;
}

} // namespace rux::shell
