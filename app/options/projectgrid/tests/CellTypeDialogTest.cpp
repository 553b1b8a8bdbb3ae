// The cell type dialog by itself: the entry and the option controls each type
// shows, a type the dialog does not offer, and the decimal places as typed.

#include "app/options/projectgrid/CellTypeDialog.h"

#include "platform/dialogs/ListControls.h"

#include <gtest/gtest.h>

namespace rux::projectgrid {
namespace {

// isHidden tells whether the control itself was hidden. Qt's isVisible would also be false
// whenever the parent dialog is not on screen.
bool Shown(CellTypeDialog& dialog, int id)
{
    return !dialog.Item(id)->isHidden();
}

TEST(CellTypeDialog, EachTypeShowsItsEntryAndItsOptions)
{
    struct Case {
        LONG type;
        int entry;
        bool caption, formats, places;
    };
    // Type numbers are the spreadsheet's and entries are positions in the dialog's list, so the
    // two do not run in step: type 13 is entry 1 and type 0 is entry 3.
    const Case cases[] = {{1, 0, false, false, false},
                          {13, 1, true, false, true},
                          {12, 2, false, false, false},
                          {0, 3, true, true, false},
                          {9, -1, true, true, true}}; // a picture cell: nothing chosen, the template's controls
    for (const Case& c : cases) {
        CellTypeDialog dialog;
        dialog.cellType = c.type;
        dialog.decimalPlaces = 3;
        dialog.dateFormat = 2;
        ASSERT_TRUE(dialog.Create(nullptr, true));
        EXPECT_EQ(dialogs::CurrentIndex(dialog.Item(CellTypeDialog::kTypeListId)), c.entry) << c.type;
        EXPECT_EQ(Shown(dialog, CellTypeDialog::kOptionCaptionId), c.caption) << c.type;
        EXPECT_EQ(Shown(dialog, CellTypeDialog::kDateFormatsId), c.formats) << c.type;
        EXPECT_EQ(Shown(dialog, CellTypeDialog::kDecimalPlacesId), c.places) << c.type;
        // The date format is selected for every type, even where its list is hidden.
        EXPECT_EQ(dialogs::CurrentIndex(dialog.Item(CellTypeDialog::kDateFormatsId)), 2);
        // The picture case shows the places control without a matching entry, so its text is left
        // unchecked.
        if (c.places && c.entry >= 0) {
            EXPECT_EQ(dialog.ItemText(CellTypeDialog::kDecimalPlacesId), L"3");
        }
    }
}

TEST(CellTypeDialog, ChoicesSetTheValuesAndPlacesAreReadAsTyped)
{
    CellTypeDialog dialog;
    dialog.cellType = 1;
    ASSERT_TRUE(dialog.Create(nullptr, true));
    dialogs::SetCurrentIndex(dialog.Item(CellTypeDialog::kTypeListId), 1);
    // The choice is set first and then announced by hand, because cellType is checked as the
    // result of the command.
    dialog.SendCommand(CellTypeDialog::kTypeListId, 1);
    EXPECT_EQ(dialog.cellType, 13);
    EXPECT_TRUE(Shown(dialog, CellTypeDialog::kDecimalPlacesId));
    struct Case {
        const wchar_t* text;
        LONG places;
    };
    // Leading digits count and the rest is dropped: 7x gives 7, while abc and an empty text give
    // 0.
    for (const Case& c : {Case{L"5", 5}, Case{L"", 0}, Case{L"7x", 7}, Case{L"abc", 0}}) {
        dialog.SetItemText(CellTypeDialog::kDecimalPlacesId, c.text);
        dialog.SendCommand(CellTypeDialog::kDecimalPlacesId, 0x0300);
        EXPECT_EQ(dialog.decimalPlaces, c.places) << c.text;
    }
    // Entry 3 is the date type, whose number is 0; the chosen date format is stored as its list
    // position.
    dialogs::SetCurrentIndex(dialog.Item(CellTypeDialog::kTypeListId), 3);
    dialog.SendCommand(CellTypeDialog::kTypeListId, 1);
    dialogs::SetCurrentIndex(dialog.Item(CellTypeDialog::kDateFormatsId), 3);
    dialog.SendCommand(CellTypeDialog::kDateFormatsId, 1);
    EXPECT_EQ(dialog.cellType, 0);
    EXPECT_EQ(dialog.dateFormat, 3);
}

} // namespace
} // namespace rux::projectgrid
