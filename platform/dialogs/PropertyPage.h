#pragma once
// A page of a property sheet: a dialog on a child template, made when the
// sheet first shows it. Leaving it saves its data (OnKillActive); the sheet's
// OK and Apply call OnApply of every page made so far, Cancel their OnReset.
// A page that changed something calls SetModified, which enables Apply.

#include "platform/dialogs/Dialog.h"

namespace rux::dialogs {

class PropertySheet;

class PropertyPage : public Dialog {
public:
    explicit PropertyPage(DialogTemplate dialogTemplate);

    void SetModified(bool modified = true);
    bool IsModified() const { return modified_; }
    PropertySheet* Sheet() const { return sheet_; }

    // PSN_SETACTIVE: false keeps the page from being shown.
    virtual bool OnSetActive();
    // PSN_KILLACTIVE: false keeps the page shown. The base saves the data.
    virtual bool OnKillActive();
    // PSN_APPLY: false keeps the sheet open on this page.
    virtual bool OnApply();
    // PSN_RESET: the sheet was cancelled.
    virtual void OnReset();

protected:
    // A page does not end: the sheet's buttons act on it instead.
    void OnOK() override {}
    void OnCancel() override {}

private:
    friend class PropertySheet;
    PropertySheet* sheet_ = nullptr;
    bool modified_ = false;
};

} // namespace rux::dialogs
