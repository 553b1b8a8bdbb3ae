#pragma once
// A property sheet: pages on tabs with OK, Cancel and, unless PSH_NOAPPLYNOW,
// Apply. Pages are made when first shown. OK and Apply check the shown page
// (OnKillActive) and then apply every page made so far (OnApply); a refusal
// keeps the sheet open on the refusing page. Apply is enabled while a page is
// modified. Cancel, Escape and the close box reset the pages made and end.
// A page made active before the sheet runs is the page it opens on; once the
// window exists and the first page shows, OnShowWindow lets a derived sheet
// prepare its pages before the user sees them.

#include "platform/dialogs/PropertyPage.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace rux::dialogs {

class PropertySheet {
public:
    explicit PropertySheet(std::wstring captionKey, DWORD flags = 0);
    virtual ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    // The page stays the caller's and must outlive the sheet's window.
    void AddPage(PropertyPage& page);
    int PageCount() const { return int(pages_.size()); }
    PropertyPage* Page(int index) const;

    // IDOK or IDCANCEL.
    int DoModal(QWidget* parent = nullptr);
    QDialog* Window() const { return window_.data(); }

    int ActiveIndex() const;
    // Shows the page (making it first); false when the shown page or the new one refuses.
    // Before the sheet runs it only chooses the page the sheet opens on.
    bool SetActivePage(int index);
    void SetTabText(int index, const std::wstring& text);
    std::wstring TabText(int index) const;

    bool HasApplyButton() const { return (flags_ & PSH_NOAPPLYNOW) == 0; }
    bool IsApplyEnabled() const;

    // The sheet's buttons, as the user presses them.
    void PressOK();
    void PressApply();
    void PressCancel();

    // Follows the pages' modified flags to the Apply button.
    void UpdateApply();

protected:
    // The sheet is about to show, its start page made; a sheet may make or show other pages here.
    virtual void OnShowWindow() {}

private:
    void Build(QWidget* parent);
    bool ApplyAll();
    void End(int result);
    void OnTabChanging(int index);

    std::wstring captionKey_;
    DWORD flags_;
    std::vector<PropertyPage*> pages_;
    QPointer<QDialog> window_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* apply_ = nullptr;
    int shown_ = -1;
    int startPage_ = 0;
    int result_ = IDCANCEL;
    bool ended_ = false;
    bool switching_ = false;
};

// The sheet whose window this is (as a modal runner is handed it); null for other widgets.
PropertySheet* PropertySheetOf(QWidget* window);

} // namespace rux::dialogs
