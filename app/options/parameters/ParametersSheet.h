#pragma once
// The parameters sheet: working time and formats, fonts, calendars, the
// resource pool and the add-ins' own pages, in that order. When it shows,
// every page is made, so each takes part in OK, Apply and Cancel whether the
// user opened it or not. Only the main and fonts pages wait for Apply; the
// calendar and pool pages act on the document at once, and Cancel leaves
// what they did.
//
// Apply writes the formats, the working hours, the fonts and the parameters
// file; reschedules every task when a calendar changed; rebuilds the project
// sheet, empties the undo history and tells the add-ins the parameters changed.
// Whichever way the sheet closes, the plan is computed on the calendars as they
// stand, and the document is marked modified when the calendar page changed it.

#include "app/options/parameters/RuxParametersFontsSheet.h"
#include "app/options/parameters/RuxParametersMainSheet.h"
#include "app/options/sheetcontext/ParametersSheetContext.h"

#include "platform/dialogs/PropertySheet.h"

#include <memory>
#include <vector>

namespace rux::options {

class IParametersSheetHost;

// What the sheet holds. It is made before the property sheet and goes after
// it, as pages must outlive the sheet that shows them.
struct ParametersSheetParts {
    ParametersSheetParts(ParametersSheetContext context, IParametersSheetHost& host,
                         RuxParametersFontsSheet::FaceSource faces);

    ParametersSheetContext context_;
    IParametersSheetHost& host_;
    RuxParametersMainSheet main_;
    RuxParametersFontsSheet fonts_;
    std::unique_ptr<dialogs::PropertyPage> calendar_;
    std::unique_ptr<dialogs::PropertyPage> pool_;
    std::vector<std::unique_ptr<dialogs::PropertyPage>> addinPages_;
};

class ParametersSheet : private ParametersSheetParts, public dialogs::PropertySheet {
public:
    static constexpr int kMainTab = 0;
    static constexpr int kFontsTab = 1;
    static constexpr int kCalendarTab = 2;
    static constexpr int kPoolTab = 3;
    static constexpr int kFirstAddinTab = 4;

    // The context carries the central object's parts; the calendar flag starts cleared.
    ParametersSheet(ParametersSheetContext context, IParametersSheetHost& host,
                    RuxParametersFontsSheet::FaceSource faces = {});

    // Before the sheet shows: the chart control for every page; the fonts page reads its fonts at once.
    void SetChartControl(IGanttChartControl* chart);

    // Writes what waits on the pages; the main page's apply runs it.
    void Apply();
    // What the calendar page did holds however the sheet closes: the plan is
    // computed on the calendars as they now stand, and a changed document is
    // marked modified. Apply runs it, and so does the main page's reset on Cancel.
    void TakeInPageChanges(bool applying);

    ParametersSheetContext& Context() { return context_; }
    RuxParametersMainSheet& MainPage() { return main_; }
    RuxParametersFontsSheet& FontsPage() { return fonts_; }
    int AddinPageCount() const { return int(addinPages_.size()); }

protected:
    void OnShowWindow() override;

private:
    void RefreshProjectSheet();
};

} // namespace rux::options
