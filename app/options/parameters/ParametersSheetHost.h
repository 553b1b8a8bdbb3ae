#pragma once
// What the parameters sheet asks of the program that opens it: the pages of
// the add-ins' parameter panes, the document event that tells the add-ins the
// parameters changed, and the autosave settings of the running program.

#include "platform/dialogs/PropertySheet.h"

#include <memory>
#include <vector>

namespace rux::options {

class IParametersSheetHost {
public:
    virtual ~IParametersSheetHost() = default;

    // Adds one page for every add-in parameter pane that has a window to the
    // sheet, after the pages it has, in pane order; the sheet owns them.
    virtual std::vector<std::unique_ptr<dialogs::PropertyPage>> AddAddinPages(dialogs::PropertySheet& sheet) = 0;
    // Fires ParametersChanged to every sink of the document events, and has the task panes show their
    // dates again in the date format now set.
    virtual void FireParametersChanged() = 0;
    // The autosave interval in minutes and whether autosave is on.
    virtual int AutoSaveMinutes() = 0;
    virtual bool IsAutoSaveEnabled() = 0;
    // Stores both and hands them to the running autosave service.
    virtual void SetAutoSaveMinutes(int minutes) = 0;
    virtual void SetAutoSaveEnabled(bool enabled) = 0;
};

} // namespace rux::options
