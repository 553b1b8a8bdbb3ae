/*
 * Lends an add-in's window to a page while the page's window exists, and turns the sheet's buttons
 * into the pane's events. OnInitDialog takes the window in and OnDestroy gives it up.
 */
#include "app/shell/addins/RuxPropertyPage.h"

#include <QDialog>

namespace rux::shell {

namespace {

dialogs::DialogTemplate PageTemplate(const std::wstring& caption)
{
    dialogs::DialogTemplate page;
    page.id = RuxPropertyPage::kTemplateId;
    page.caption = caption;
    page.width = 250;
    page.height = 150;
    page.child = true;
    return page;
}

} // namespace

RuxPropertyPage::RuxPropertyPage(ParameterPane& pane) : PropertyPage(PageTemplate(pane.Caption())), pane_(&pane)
{
    pane_->SetHostPage(this);
}

RuxPropertyPage::~RuxPropertyPage()
{
    // Done here because the OnDestroy override can no longer be reached from the base destructor.
    DestroyWindow();
    // Another page may have become the host since, and its entry must stay.
    if (pane_->HostPage() == this)
        pane_->SetHostPage(nullptr);
}

bool RuxPropertyPage::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    host_ = std::make_unique<AddinWindowHost>();
    QWidget* hostWidget = host_->Widget();
    if (!hostWidget)
        return true;
    hostWidget->setParent(Window());
    hostWidget->show();
    // OnSize does nothing without a host, so the new host needs its first size from here.
    OnSize(Window()->width(), Window()->height());
    // An invalid handle leaves the page empty.
    const HWND window = HandleFromLong<HWND>(pane_->Window());
    if (host_->SetContent(window))
        TranslateWindowTexts(window);
    return true;
}

void RuxPropertyPage::OnSize(int width, int height)
{
    if (host_)
        MoveWindow(host_->Handle(), 0, 0, width, height, TRUE);
}

void RuxPropertyPage::OnDestroy()
{
    // The window stays the add-in's, for the next opening of the sheet.
    if (host_)
        host_->ReleaseContent();
    host_.reset();
}

bool RuxPropertyPage::OnApply()
{
    pane_->FireClickedApply(pane_->Index());
    pane_->FireClickedOK();
    return true;
}

void RuxPropertyPage::OnReset()
{
    pane_->FireClickedCancel();
}

void AddParameterPanePages(dialogs::PropertySheet& sheet, const ParameterPanes& panes,
                           std::vector<std::unique_ptr<RuxPropertyPage>>& pages)
{
    for (const CComPtr<ParameterPane>& pane : panes.Panes()) {
        if (pane->Window() == 0)
            continue;
        // The sheet is given a reference, so the page is owned through a pointer: its address
        // stays the same when the vector grows.
        pages.push_back(std::make_unique<RuxPropertyPage>(*pane));
        sheet.AddPage(*pages.back());
    }
}

} // namespace rux::shell
