#pragma once
// The window inside the main window's help panes: a child dialog that fills
// itself with a help view of local HTML pages. On opening it shows the local
// help page the URL map names; the frame may navigate it elsewhere afterwards.
// Outside links open in the user's browser.

#include "platform/dialogs/Dialog.h"
#include "platform/help/HelpView.h"

#include <QPointer>

#include <filesystem>
#include <string>

namespace rux::shell {

class RuxHelpBrowser : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5061;

    // The URL file is read from programFolder in the language when the window opens.
    RuxHelpBrowser(std::filesystem::path programFolder, std::wstring language);
    ~RuxHelpBrowser() override;

    // Shows a local page (a path or file address); an outside address opens in the browser.
    void Navigate(const std::wstring& pathOrUrl);
    // The page view; null before the window exists.
    help::HelpView* View() const { return view_; }

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;

private:
    std::filesystem::path programFolder_;
    std::wstring language_;
    QPointer<help::HelpView> view_;
};

} // namespace rux::shell
