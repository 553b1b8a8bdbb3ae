#pragma once
// The print page of the print parameters sheet: zoom step or pages across and
// down, page margins, the timeline on every page, orientation, print range and
// the header and footer texts, with the page layout sketch following the
// choices. It writes nothing itself: the sheet takes its values on OK, after
// the page has read the pages boxes whole or refused them.

#include "app/options/printsetup/HeaderFooterEditor.h"
#include "app/options/printsetup/PrintParameters.h"
#include "app/options/printsetup/RuxPrintPreviewControl.h"

#include "controls/datetimefield/RuxDateTimeCtrl.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/PropertyPage.h"

#include <optional>

namespace rux::options {

class RuxParametersPrintPage : public dialogs::PropertyPage {
public:
    static constexpr int kTemplateId = 5031;
    static constexpr int kSheetsAcrossId = 1015;
    static constexpr int kSheetsDownId = 1091;
    static constexpr int kZoomListId = 1105;
    static constexpr int kMarginsId = 1106;
    static constexpr int kStartDateId = 1107;
    static constexpr int kEndDateId = 1108;
    static constexpr int kHeaderOnEveryPageId = 1110;
    static constexpr int kAdjustId = 1111;
    static constexpr int kFitId = 1088;
    static constexpr int kLandscapeId = 1086;
    static constexpr int kPortraitId = 648;
    static constexpr int kHeaderSetupId = 1152;
    static constexpr int kSketchId = 3100;

    RuxParametersPrintPage();

    void SetChartControl(IGanttChartControl* chart) { chart_ = chart; }
    void SetHeaderFooterEditor(HeaderFooterEditor editor) { editHeaderFooter_ = std::move(editor); }
    const ChartPrintValues& Values() const { return values_; }
    const RuxPrintPreviewControl& Sketch() const { return sketch_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    LRESULT OnNotify(int id, NMHDR& header) override;
    bool OnApply() override;

private:
    void LoadValues();
    void ChooseAdjustMode();
    void ChooseFitMode();
    void ChooseOrientation(bool landscape);
    std::optional<SHORT> TypedPages(int id) const;
    void DatesChanged();
    void ShowPagesInSketch();

    CComPtr<IGanttChartControl> chart_;
    HeaderFooterEditor editHeaderFooter_;
    ChartPrintValues values_;
    RuxPrintPreviewControl sketch_;
    datetimefield::RuxDateTimeCtrl startPicker_;
    datetimefield::RuxDateTimeCtrl endPicker_;
    bool loading_ = false;
};

} // namespace rux::options
