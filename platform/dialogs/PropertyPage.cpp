/*
 * Holds the default behaviour of a sheet's page: it accepts activation and apply, and saves its
 * data when left.
 */
#include "platform/dialogs/PropertyPage.h"

#include "platform/dialogs/PropertySheet.h"

namespace rux::dialogs {

PropertyPage::PropertyPage(DialogTemplate dialogTemplate)
    : Dialog([&] {
          // The flag has to be set before Dialog's constructor receives the template, hence the
          // lambda.
          dialogTemplate.child = true;
          return std::move(dialogTemplate);
      }())
{
}

void PropertyPage::SetModified(bool modified)
{
    modified_ = modified;
    if (sheet_)
        sheet_->UpdateApply();
}

bool PropertyPage::OnSetActive()
{
    return true;
}

bool PropertyPage::OnKillActive()
{
    return UpdateData(true);
}

bool PropertyPage::OnApply()
{
    return true;
}

void PropertyPage::OnReset() {}

} // namespace rux::dialogs
