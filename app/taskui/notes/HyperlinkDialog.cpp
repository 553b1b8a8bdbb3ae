/*
 * Builds the dialog from a template made in code and handles its scheme and browse buttons. A
 * scheme picked from the popup, or arriving as a command id in OnCommand, ends in
 * ApplySchemeCommand, which rewrites the target box through ApplyScheme. Browsing writes a file
 * path into that same box. The three public strings are tied to their boxes in DoDataExchange, not
 * by these handlers.
 */
#include "app/taskui/notes/HyperlinkDialog.h"

#include "app/taskui/notes/LinkSchemes.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/menus/PopupMenu.h"
#include "platform/win/services/DialogServices.h"

#include <QWidget>

#include <array>

namespace rux::notes {

namespace {

// The scheme menu's items in order; null is the separator. The texts are the schemes, not translated.
constexpr std::array<const wchar_t*, 10> kMenuSchemes = {L"http://",   L"ftp://",  L"mailto://", nullptr,
                                                         L"https://",  L"news://", L"gopher://", L"snews://",
                                                         L"telnet://", L"file://"};

// Room for the longest path the desktop allows.
constexpr std::size_t kPathRoom = 4096;

dialogs::DialogTemplate HyperlinkTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = HyperlinkDialog::kTemplateId;
    dialog.caption = L"diHyperlink";
    dialog.width = 280;
    dialog.height = 170;
    dialog.controls = {
        StaticText(-1, L"diEnterURL", {7, 7, 80, 8}),
        StaticText(-1, L"", {90, 11, 183, 1}, SS_SUNKEN),
        Button(HyperlinkDialog::kSchemeId, L"diHyperlinkPrefix", {7, 20, 60, 14}, WS_TABSTOP),
        StaticText(-1, L"disHyperlink", {74, 23, 40, 8}),
        EditBox(HyperlinkDialog::kLinkId, {116, 20, 137, 14}, ES_AUTOHSCROLL | WS_TABSTOP),
        Button(HyperlinkDialog::kBrowseId, L"...", {256, 20, 17, 14}, WS_TABSTOP),
        StaticText(-1, L"diAdvancedSettings", {7, 44, 80, 8}),
        StaticText(-1, L"", {90, 48, 183, 1}, SS_SUNKEN),
        StaticText(-1, L"diLinkName", {7, 60, 60, 8}),
        EditBox(HyperlinkDialog::kNameId, {74, 57, 199, 14}, ES_AUTOHSCROLL | WS_TABSTOP),
        StaticText(-1, L"diArguments", {7, 79, 60, 8}),
        EditBox(HyperlinkDialog::kArgumentsId, {74, 76, 199, 14}, ES_AUTOHSCROLL | WS_TABSTOP),
        StaticText(-1, L"diHyperHelp", {7, 97, 266, 44}),
        Button(IDOK, L"diOK", {166, 149, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"diCancel", {223, 149, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

} // namespace

HyperlinkDialog::HyperlinkDialog() : Dialog(HyperlinkTemplate()) {}

bool HyperlinkDialog::OnInitDialog()
{
    // The base class goes first and its answer is returned unchanged; translation runs on the
    // dialog it has set up.
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    return result;
}

void HyperlinkDialog::DoDataExchange(dialogs::DataExchange& exchange)
{
    exchange.Text(kLinkId, hyperlink);
    exchange.Text(kNameId, linkName);
    exchange.Text(kArgumentsId, arguments);
}

bool HyperlinkDialog::OnCommand(int id, WORD code)
{
    if (id == kSchemeId && code == BN_CLICKED) {
        OnSchemeMenu();
        return true;
    }
    if (id == kBrowseId && code == BN_CLICKED) {
        OnBrowse();
        return true;
    }
    // Scheme ids are accepted whatever the notification code, unlike the two buttons above, which
    // react to a click only. Ids that match nothing here, OK and Cancel among them, go on to the
    // base class.
    if (id >= int(kFirstSchemeCommand) && id <= int(kLastSchemeCommand)) {
        ApplySchemeCommand(UINT(id));
        return true;
    }
    return Dialog::OnCommand(id, code);
}

void HyperlinkDialog::ApplySchemeCommand(UINT command)
{
    // The commands count the menu's items, the separator included.
    const std::size_t index = command - kFirstSchemeCommand + (command >= kFirstSchemeCommand + 3 ? 1 : 0);
    // The range tests must stand before the array lookup: a command below the first id wraps to a
    // huge unsigned index.
    if (command < kFirstSchemeCommand || index >= kMenuSchemes.size() || !kMenuSchemes[index])
        return;
    SetItemText(kLinkId, ApplyScheme(ItemText(kLinkId), kMenuSchemes[index]));
}

void HyperlinkDialog::OnSchemeMenu()
{
    HMENU menu = CreatePopupMenu();
    UINT command = kFirstSchemeCommand;
    for (const wchar_t* scheme : kMenuSchemes) {
        // Only a scheme uses up an id; the separator does not. ApplySchemeCommand relies on this
        // numbering, so a moved separator needs its offset changed too.
        if (scheme)
            AppendMenuW(menu, MF_STRING, command++, scheme);
        else
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    // Below the button, two pixels under its bottom edge, at its left edge.
    const QRect button = ItemRect(kSchemeId);
    menus::PopupRequest request;
    request.menu = menu;
    // QRect::bottom() is the last row inside the rectangle, so + 1 reaches the edge and + 2 makes
    // the gap: top 20 and height 14 give bottom 33 and a menu at 36.
    request.at = Window()->mapToGlobal(QPoint(button.left(), button.bottom() + 1 + 2));
    request.parent = Window();
    const UINT chosen = menus::TrackPopup(request);
    DestroyMenu(menu);
    // The choice is a plain number, so it outlives the destroyed menu; 0 means nothing was picked
    // and leaves the box alone.
    if (chosen != 0)
        ApplySchemeCommand(chosen);
}

void HyperlinkDialog::OnBrowse()
{
    // The zeroed buffer gives the file dialog no initial name, and nMaxFile counts characters, not
    // bytes. If no file is chosen the box keeps its text; a chosen path goes in without a scheme.
    std::vector<wchar_t> file(kPathRoom, L'\0');
    OPENFILENAMEW request;
    request.lpstrFile = file.data();
    request.nMaxFile = DWORD(file.size());
    request.Flags = OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&request))
        SetItemText(kLinkId, request.lpstrFile);
}

} // namespace rux::notes
