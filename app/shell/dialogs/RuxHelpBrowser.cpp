/*
 * Hosts a help view in a child dialog, keeps it as large as the window and sends addresses on to
 * it. The view is made when the dialog is initialized, and the start page is looked up then
 * through the URL map.
 */
#include "app/shell/dialogs/RuxHelpBrowser.h"

#include "app/shell/dialogs/UrlMap.h"

#include "platform/help/HelpView.h"

namespace rux::shell {

namespace {

dialogs::DialogTemplate HelpBrowserTemplate()
{
    dialogs::DialogTemplate dialog;
    dialog.id = RuxHelpBrowser::kTemplateId;
    dialog.width = 243;
    dialog.height = 278;
    dialog.child = true;
    dialog.resizable = true;
    return dialog;
}

} // namespace

RuxHelpBrowser::RuxHelpBrowser(std::filesystem::path programFolder, std::wstring language)
    : Dialog(HelpBrowserTemplate()), programFolder_(std::move(programFolder)), language_(std::move(language))
{
}

RuxHelpBrowser::~RuxHelpBrowser() = default;

void RuxHelpBrowser::Navigate(const std::wstring& pathOrUrl)
{
    // A call made before the view exists is dropped, not remembered for later.
    if (view_)
        view_->Navigate(pathOrUrl);
}

bool RuxHelpBrowser::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    view_ = new help::HelpView(Window());
    view_->setGeometry(Window()->rect());
    // Navigate does nothing without a view, so this must come after its creation.
    Navigate(LocalHelpPath(UrlMap(programFolder_, language_), programFolder_));
    return result;
}

void RuxHelpBrowser::OnSize(int width, int height)
{
    if (view_)
        view_->setGeometry(0, 0, width, height);
}

} // namespace rux::shell
