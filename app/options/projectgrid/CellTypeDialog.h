#pragma once
// Chooses the type of the selected cells: text, number with its decimal
// places, currency, or date with its format. The caller sets the three values
// before the dialog runs and reads them afterwards; the dialog only gathers them.

#include "platform/dialogs/Dialog.h"

namespace rux::projectgrid {

class CellTypeDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5028;
    static constexpr int kTypeListId = 1094;
    static constexpr int kDateFormatsId = 1104;
    static constexpr int kDecimalPlacesId = 1015;
    static constexpr int kOptionCaptionId = 1102;
    static constexpr int kDescriptionId = 1101;

    CellTypeDialog();

    LONG cellType = 1; // 1 text, 13 number, 12 currency, 0 date
    LONG decimalPlaces = 2;
    LONG dateFormat = 0; // the format list's index: 0 the sheet's default, then 1 to 3

    // The list entry of a cell type, -1 for a type the dialog does not offer.
    static int EntryOfType(LONG type);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;

private:
    void ShowEntry(int entry);
};

} // namespace rux::projectgrid
