// A cell keeps its value, formula, note and pictures in one word, moving them into a record and back as
// they come and go: every step of a run through those changes leaves the cell, its copies and a cell
// moved from it holding what a plain model of the same holds, and every picture reference it took given back.

#include "platform/spread/formulas/FormulaParser.h"
#include "platform/spread/workbook/Cell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace rux::spread {
namespace {

// A picture object that counts the references held to it.
class CountedPicture : public IDispatch {
public:
    // It starts at one for the test's own hold, so the count never falls to zero while cells are
    // balanced, and exactly one at the end means every cell gave back what it took.
    ULONG references = 1;

    // No interface is handed out, so a cell can only gain a reference through AddRef. The out
    // pointer is cleared because COM asks for that on failure.
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Nothing is deleted at zero, as these objects live on the test's stack. A release too many
    // leaves the count below one or wraps it round, and either way the closing comparison fails.
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

// The pictures here are bare pointers without a reference of their own, so the model never
// disturbs the counts under test. They must outlive it.
struct Model {
    CellValue value;
    std::wstring formula;
    std::wstring note;
    IDispatch* picture = nullptr;
    IDispatch* button = nullptr;
    bool ownStyle = false;
};

// Reads the cell through each accessor rather than comparing whole cells, so the value, its kind
// and its parts must agree with each other as well as with the model.
void ExpectHolds(const Cell& cell, const Model& model)
{
    EXPECT_EQ(cell.Value(), model.value);
    EXPECT_EQ(cell.Kind(), model.value.kind);
    EXPECT_EQ(cell.Number(), model.value.number);
    EXPECT_EQ(cell.Text(), model.value.text);
    EXPECT_EQ(cell.Formula(), model.formula);
    EXPECT_EQ(cell.HasFormula(), !model.formula.empty());
    EXPECT_EQ(cell.Note(), model.note);
    EXPECT_EQ(cell.Picture(CellPictureKind::Picture), model.picture);
    EXPECT_EQ(cell.Picture(CellPictureKind::Button), model.button);
    EXPECT_EQ(cell.HasPictures(), model.picture != nullptr || model.button != nullptr);
    // A style of its own is enough to keep a cell from being blank, even when value, formula, note
    // and pictures are all gone. A zero counts as a value too.
    EXPECT_EQ(cell.IsBlank(), model.value.IsEmpty() && model.formula.empty() && model.note.empty() &&
                                  model.picture == nullptr && model.button == nullptr && !model.ownStyle);
}

// Writes text and parsed tree together so the two agree. The value is left alone: the cell goes on
// holding its former value until a result is set.
void SetFormula(Cell& cell, const std::wstring& formula)
{
    cell.Extra().formula = formula;
    cell.Extra().tree = FormulaTree(ParseFormula(formula).tree);
}

TEST(CellFormsTest, ValuesFormulasNotesAndPicturesComeAndGoInAnyOrder)
{
    // The pictures are declared outside the block that holds the cell, because the cell's
    // destructor still calls Release on them.
    CountedPicture first;
    CountedPicture second;
    CountedPicture button;
    // Three hundred characters outside Latin-1 can neither be stored one byte each nor have their
    // length counted in a single byte.
    const std::wstring longText(300, L'\u0416');
    struct Step {
        const char* what;
        std::function<void(Cell&, Model&)> apply;
    };
    // Each step starts from the state the one before it left, so the order is part of the test:
    // moving or inserting a step changes which transitions the later ones cover.
    const Step steps[] = {
        {"a picture on an empty cell",
         [&](Cell& c, Model& m) {
             c.SetPicture(CellPictureKind::Picture, &first);
             m.picture = &first;
         }},
        {"its own style",
         [&](Cell& c, Model& m) {
             c.style = 7;
             // The style number is set together with its flag. Both stay through every later step
             // up to the full clear, so until then the cell is never blank.
             c.flags |= Cell::HasStyle;
             m.ownStyle = true;
         }},
        {"the same picture again", [&](Cell& c, Model&) { c.SetPicture(CellPictureKind::Picture, &first); }},
        {"another picture",
         [&](Cell& c, Model& m) {
             // Replacing a picture must take a reference to the new one and give back the old one.
             // The step before set the same picture twice, which must not leave an extra
             // reference.
             c.SetPicture(CellPictureKind::Picture, &second);
             m.picture = &second;
         }},
        {"a number beside the picture",
         [&](Cell& c, Model& m) {
             c.SetValue(CellValue::FromNumber(5.5));
             m.value = CellValue::FromNumber(5.5);
         }},
        {"the number emptied",
         [&](Cell& c, Model& m) {
             c.SetValue(CellValue::Empty());
             m.value = CellValue::Empty();
         }},
        {"a zero",
         [&](Cell& c, Model& m) {
             c.SetValue(CellValue::FromNumber(0));
             m.value = CellValue::FromNumber(0);
         }},
        {"a negative zero",
         [&](Cell& c, Model& m) {
             // Minus zero has its sign bit set where plain zero has no bits at all, yet both must
             // stay numbers and keep the cell from being blank.
             c.SetValue(CellValue::FromNumber(-0.0));
             m.value = CellValue::FromNumber(-0.0);
         }},
        {"a short text",
         [&](Cell& c, Model& m) {
             c.SetText(L"3 days");
             m.value = CellValue::FromText(L"3 days");
         }},
        {"a text of the same length",
         [&](Cell& c, Model& m) {
             c.SetText(L"4 days");
             m.value = CellValue::FromText(L"4 days");
         }},
        {"a note",
         [&](Cell& c, Model& m) {
             c.Extra().note = L"see";
             m.note = L"see";
         }},
        {"a button picture",
         [&](Cell& c, Model& m) {
             c.SetPicture(CellPictureKind::Button, &button);
             m.button = &button;
         }},
        {"the picture dropped",
         [&](Cell& c, Model& m) {
             c.SetPicture(CellPictureKind::Picture, nullptr);
             m.picture = nullptr;
         }},
        {"the note dropped",
         [&](Cell& c, Model& m) {
             c.Extra().note.clear();
             // Clearing the string through the record does not tell the cell anything, so it has
             // to be asked to give up a record that has become empty. Here the button is still
             // held.
             c.DropExtraWhenEmpty();
             m.note.clear();
         }},
        {"the button dropped",
         [&](Cell& c, Model& m) {
             c.SetPicture(CellPictureKind::Button, nullptr);
             m.button = nullptr;
         }},
        {"a long text",
         [&](Cell& c, Model& m) {
             c.SetText(longText);
             m.value = CellValue::FromText(longText);
         }},
        {"a formula over the text",
         [&](Cell& c, Model& m) {
             // The model's value stays the long text: a formula arrives beside the value and does
             // not replace it.
             SetFormula(c, L"1+2");
             m.formula = L"1+2";
         }},
        {"the formula's result",
         [&](Cell& c, Model& m) {
             c.SetValue(CellValue::FromNumber(3));
             m.value = CellValue::FromNumber(3);
         }},
        {"a picture beside the formula",
         [&](Cell& c, Model& m) {
             c.SetPicture(CellPictureKind::Picture, &first);
             m.picture = &first;
         }},
        {"an error result",
         [&](Cell& c, Model& m) {
             c.SetValue(CellValue::FromError(FormulaError::DivideByZero));
             m.value = CellValue::FromError(FormulaError::DivideByZero);
         }},
        {"the data cleared, the picture kept",
         [&](Cell& c, Model& m) {
             // With true, only the data goes. The model keeps its picture and its own style, so
             // the cell is still not blank afterwards.
             c.Clear(true);
             m.value = CellValue::Empty();
             m.formula.clear();
         }},
        {"a truth value",
         [&](Cell& c, Model& m) {
             c.SetValue(CellValue::FromBoolean(true));
             m.value = CellValue::FromBoolean(true);
         }},
        {"the text emptied",
         [&](Cell& c, Model& m) {
             c.SetText(L"");
             // Writing an empty text leaves an empty value, not a text of length zero.
             m.value = CellValue::Empty();
         }},
        {"the picture dropped again",
         [&](Cell& c, Model& m) {
             c.SetPicture(CellPictureKind::Picture, nullptr);
             m.picture = nullptr;
         }},
        {"a picture and a note on a number",
         [&](Cell& c, Model& m) {
             c.SetValue(CellValue::FromNumber(8));
             c.SetPicture(CellPictureKind::Picture, &second);
             c.Extra().note = L"n";
             m.value = CellValue::FromNumber(8);
             m.picture = &second;
             m.note = L"n";
         }},
        {"everything cleared",
         [&](Cell& c, Model& m) {
             c.Clear(false);
             // With false, the style and the pictures go as well, so the model returns to its
             // initial state and the cell must be blank.
             m = Model{};
         }},
    };
    {
        Cell cell;
        Model model;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.apply(cell, model);
            ExpectHolds(cell, model);
            Cell copy(cell);
            ExpectHolds(copy, model);
            Cell assigned;
            // The target holds a text first, so the assignment has to replace content and not just
            // fill an empty cell.
            assigned.SetText(L"overwritten");
            assigned = copy;
            ExpectHolds(assigned, model);
            Cell moved(std::move(copy));
            ExpectHolds(moved, model);
            Model emptied;
            // A cell moved from gives up everything but its style, so it is expected to be empty
            // yet not blank while the style is set.
            emptied.ownStyle = model.ownStyle;
            ExpectHolds(copy, emptied); // NOLINT(bugprone-use-after-move)
            // The target already holds the same pictures from the copy, so the references it had
            // must be given back as the moved ones arrive.
            assigned = std::move(moved);
            ExpectHolds(assigned, model);
        }
        // A cell left holding pictures gives them back when it goes.
        cell.SetPicture(CellPictureKind::Picture, &first);
        // The last step left the cell empty, so these two references can only be returned by its
        // destructor at the end of the block.
        cell.SetPicture(CellPictureKind::Button, &button);
    }
    EXPECT_EQ(first.references, 1u);
    EXPECT_EQ(second.references, 1u);
    EXPECT_EQ(button.references, 1u);
}

// A sheet shows a state picture on every row: such a cell holds its picture without a record of formula,
// note and pictures, and takes one only while it also has a value or a note.
TEST(CellFormsTest, APictureCellMakesARecordOnlyWhileItHoldsMore)
{
    CountedPicture picture;
    {
        Cell cell;
        cell.SetPicture(CellPictureKind::Picture, &picture);
        // A picture alone fits in the cell's own word.
        EXPECT_EQ(cell.FindExtra(), nullptr);
        cell.SetValue(CellValue::FromNumber(2));
        EXPECT_NE(cell.FindExtra(), nullptr);
        cell.SetValue(CellValue::Empty());
        EXPECT_EQ(cell.FindExtra(), nullptr);
        cell.Extra().note = L"n";
        cell.Extra().note.clear();
        cell.DropExtraWhenEmpty();
        EXPECT_EQ(cell.FindExtra(), nullptr);
        cell.SetText(L"a long text of a cell");
        EXPECT_NE(cell.FindExtra(), nullptr);
        cell.Clear(true);
        EXPECT_EQ(cell.FindExtra(), nullptr);
        EXPECT_EQ(cell.Picture(CellPictureKind::Picture), &picture);
        // One reference is the test's and one the cell's: moving the picture into a record and
        // back three times must not have added or lost any.
        EXPECT_EQ(picture.references, 2u);
    }
    EXPECT_EQ(picture.references, 1u);
}

} // namespace
} // namespace rux::spread
