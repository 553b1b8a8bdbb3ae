#pragma once
// What every page of the task properties sheet shares: the name box (1003)
// and the duration box (1004), which edit the sheet's shared name and
// duration text and show them again whenever the page becomes active; the
// bitmapped value, which disables the name box, and the summary flag, which
// disables the duration box.

#include "platform/dialogs/PropertyPage.h"

#include <string>

namespace rux::taskui {

class TaskPropertiesSheet;

class TaskSheetPage : public dialogs::PropertyPage {
public:
    static constexpr int kNameId = 1003;
    static constexpr int kDurationId = 1004;

    TaskSheetPage(dialogs::DialogTemplate dialogTemplate, TaskPropertiesSheet& owner);

    void SetBitmapped(bool bitmapped) { bitmapped_ = bitmapped; }
    void SetSummary(bool summary) { summary_ = summary; }
    bool Changed() const { return changed_; }

    bool OnSetActive() override;

protected:
    TaskPropertiesSheet& Owner() const { return owner_; }
    bool Bitmapped() const { return bitmapped_; }
    bool Summary() const { return summary_; }
    // Puts the shared texts into the boxes without counting it as an edit.
    void ShowSharedTexts();
    // Handles the two boxes' EN_CHANGE; true when the id was one of them.
    bool OnSharedBoxChange(int id, WORD code);
    // Disables the name box of an ink name and the duration box of a summary.
    void DisableSharedBoxes();
    // The duration check of the grid pages when their data is saved: an
    // unreadable duration keeps the page, except an empty box with several tasks.
    bool DurationAccepted();

    bool changed_ = false;

private:
    TaskPropertiesSheet& owner_;
    bool bitmapped_ = false;
    bool summary_ = false;
    bool showing_ = false;
};

} // namespace rux::taskui
