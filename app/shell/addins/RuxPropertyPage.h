#pragma once
// The page of the parameters sheet that shows an add-in's parameter pane.
// While the page exists it is the pane's host page. The add-in's window moves
// into the page when the page is first shown, with its texts translated,
// covers the page at every size, and goes back to the add-in, hidden, when
// the page's window closes. The sheet's OK and Apply reach the add-in as
// ClickedApply and ClickedOK, its Cancel as ClickedCancel; a page never shown
// hears nothing.

#include "app/shell/addins/AddinWindowHost.h"
#include "app/shell/addins/ParameterPanes.h"

#include "platform/dialogs/PropertyPage.h"
#include "platform/dialogs/PropertySheet.h"

#include <memory>
#include <vector>

namespace rux::shell {

class RuxPropertyPage final : public dialogs::PropertyPage {
public:
    static constexpr int kTemplateId = 5107;

    explicit RuxPropertyPage(ParameterPane& pane);
    ~RuxPropertyPage() override;

    ParameterPane& Pane() const { return *pane_; }

    bool OnApply() override;
    void OnReset() override;

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;
    void OnDestroy() override;

private:
    CComPtr<ParameterPane> pane_;
    std::unique_ptr<AddinWindowHost> host_;
};

// Adds a page for every pane with a window to the sheet, after the pages it
// has, in index order; the pages go to pages, which must outlive the sheet.
void AddParameterPanePages(dialogs::PropertySheet& sheet, const ParameterPanes& panes,
                           std::vector<std::unique_ptr<RuxPropertyPage>>& pages);

} // namespace rux::shell
