// The sheet collection's call sequences against the control: adding and
// deleting pages, the workbook buffer, paste links, names and the book export.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/spread/control/SpreadControl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace rux::spread {
namespace {

using namespace testing;

class SheetCollectionSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        spread = control.p;
        folder = std::filesystem::temp_directory_path() / ("sheetsequence-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The chart control's set-up: two built-in pages.
        Put(spread, 386, CComVariant(2));
        Put(spread, 381, CComVariant(short(2)));
        Put(spread, 9, CComVariant(false));
        NamePage(1, L"Resources");
        NamePage(2, L"Field names");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void NamePage(short page, const wchar_t* name)
    {
        Put(spread, 405, CComVariant(page));
        Put(spread, 385, CComVariant(name));
    }

    std::wstring PageName(short page)
    {
        Put(spread, 405, CComVariant(page));
        return AsText(Get(spread, 385));
    }

    // The collection's Add: a page at p, inserted or appended.
    void AddPage(short p, const wchar_t* name)
    {
        short count = static_cast<short>(AsLong(Get(spread, 381)));
        if (p == count + 1)
            Put(spread, 381, CComVariant(p));
        else
            Call(spread, 510, {CComVariant(p), CComVariant(short(1))});
        NamePage(p, name);
    }

    CComPtr<SpreadControl> control;
    IDispatch* spread = nullptr;
    std::filesystem::path folder;
};

TEST_F(SheetCollectionSequenceTest, PagesAreInsertedAppendedAndDeletedByNumber)
{
    AddPage(3, L"Alpha");
    AddPage(4, L"Gamma");
    AddPage(4, L"Beta");
    AddPage(6, L"Aardvark");
    EXPECT_EQ(AsLong(Get(spread, 381)), 6);
    const wchar_t* expected[] = {L"Resources", L"Field names", L"Alpha", L"Beta", L"Gamma", L"Aardvark"};
    for (short page = 1; page <= 6; ++page)
        EXPECT_EQ(PageName(page), expected[page - 1]) << page;
    // Delete: show page 1, then delete the page.
    Put(spread, 382, CComVariant(short(1)));
    EXPECT_EQ(Call(spread, 511, {CComVariant(short(3)), CComVariant(short(1))}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(PageName(3), L"Beta");
    EXPECT_EQ(AsLong(Get(spread, 381)), 5);
    // Recreate: reset, then two pages.
    Call(spread, 479);
    Put(spread, 381, CComVariant(short(2)));
    Put(spread, 386, CComVariant(2));
    EXPECT_EQ(AsLong(Get(spread, 381)), 2);
}

// A page put before the shown one leaves the same page shown, so showing the
// new page afterwards is a change of page that the host hears of.
TEST_F(SheetCollectionSequenceTest, APageInsertedBeforeTheShownOneLeavesItShown)
{
    AddPage(3, L"User sheet");
    Put(spread, 382, CComVariant(short(3)));
    AddPage(3, L"Snapshot");
    EXPECT_EQ(AsLong(Get(spread, 382)), 4);
    EXPECT_EQ(PageName(4), L"User sheet");
    // Appended after it, or inserted after it: still the same page.
    AddPage(5, L"Zebra");
    AddPage(5, L"Yak");
    EXPECT_EQ(AsLong(Get(spread, 382)), 4);
}

TEST_F(SheetCollectionSequenceTest, WorkbookBufferSaveAndLoadKeepPagesInOrder)
{
    AddPage(3, L"Costs");
    Call(spread, 269, {CComVariant(3), CComVariant(2), CComVariant(40)});
    Put(spread, 97, CComVariant(true));
    // Save: remember the working sheet, save, protection off, put the working sheet back.
    Put(spread, 405, CComVariant(short(2)));
    short remembered = static_cast<short>(AsLong(Get(spread, 405)));
    std::wstring path = (folder / "tmp.ss7").wstring();
    Call(spread, 260, {CComVariant(path.c_str()), CComVariant(false)});
    Put(spread, 97, CComVariant(false));
    Put(spread, 405, CComVariant(remembered));
    EXPECT_EQ(AsLong(Get(spread, 405)), 2);

    CComPtr<SpreadControl> loaded = MakeComObject<SpreadControl>();
    EXPECT_EQ(Call(loaded.p, 256, {CComVariant(path.c_str())}).boolVal, VARIANT_TRUE);
    Put(loaded.p, 97, CComVariant(false));
    ASSERT_EQ(AsLong(Get(loaded.p, 381)), 3);
    Put(loaded.p, 405, CComVariant(short(3)));
    EXPECT_EQ(AsText(Get(loaded.p, 385)), L"Costs");
    EXPECT_EQ(loaded->Book().TextAt(2, 3, 2), L"40");
}

TEST_F(SheetCollectionSequenceTest, PasteLinksNamesAndCustomFunctionsResolveAcrossPages)
{
    AddPage(3, L"Costs");
    AddPage(4, L"Summary");
    Put(spread, 405, CComVariant(short(3)));
    Call(spread, 269, {CComVariant(3), CComVariant(2), CComVariant(40)});
    Call(spread, 269, {CComVariant(3), CComVariant(3), CComVariant(2)});
    // Paste link of C2:C3 at F10 of Summary: each target cell's text is "=" and the reference.
    Put(spread, 405, CComVariant(short(4)));
    const wchar_t* links[] = {L"=Costs!C2", L"=Costs!C3"};
    for (int i = 0; i < 2; ++i) {
        Put(spread, 22, CComVariant(6));
        Put(spread, 102, CComVariant(10 + i));
        Put(spread, 18, CComVariant(1));
        Put(spread, -517, CComVariant(links[i]));
    }
    EXPECT_EQ(control->Book().TextAt(3, 6, 10), L"40");
    EXPECT_EQ(control->Book().TextAt(3, 6, 11), L"2");
    Put(spread, 22, CComVariant(6));
    Put(spread, 102, CComVariant(10));
    EXPECT_EQ(AsText(Get(spread, 54)), L"Costs!C2");
    // The source changes: the links follow.
    Put(spread, 405, CComVariant(short(3)));
    Call(spread, 269, {CComVariant(3), CComVariant(2), CComVariant(50)});
    EXPECT_EQ(control->Book().TextAt(3, 6, 10), L"50");
    // Names from the custom-names map.
    EXPECT_EQ(Call(spread, 263, {CComVariant(L"Variable1"), CComVariant(L"Costs!C2")}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(Call(spread, 263, {CComVariant(L"Broken"), CComVariant(L"Costs!")}).boolVal, VARIANT_FALSE);
    Put(spread, 405, CComVariant(short(4)));
    Call(spread, 269, {CComVariant(1), CComVariant(1), CComVariant(L"=Variable1/10")});
    EXPECT_EQ(control->Book().TextAt(3, 1, 1), L"5");
    // Recalculation off while the built-in pages fill, then a full recalculation.
    Put(spread, 9, CComVariant(false));
    Put(spread, 405, CComVariant(short(3)));
    Call(spread, 269, {CComVariant(3), CComVariant(2), CComVariant(70)});
    EXPECT_EQ(control->Book().TextAt(3, 1, 1), L"5");
    Call(spread, 478);
    EXPECT_EQ(control->Book().TextAt(3, 1, 1), L"7");
}

TEST_F(SheetCollectionSequenceTest, WholeBookExportRestoresTheShownPage)
{
    AddPage(3, L"Costs");
    Put(spread, 382, CComVariant(short(3)));
    short shown = static_cast<short>(AsLong(Get(spread, 382)));
    Put(spread, 98, CComVariant(false));
    for (short page : {short(3)}) {
        Put(spread, 405, CComVariant(page));
        Put(spread, 382, CComVariant(page));
        Put(spread, 98, CComVariant(false));
    }
    Put(spread, 382, CComVariant(short(1)));
    std::wstring file = (folder / "book.xlsx").wstring();
    EXPECT_EQ(Call(spread, 509, {CComVariant(file.c_str()), CComVariant(L"")}).boolVal, VARIANT_TRUE);
    Put(spread, 382, CComVariant(shown));
    Put(spread, 405, CComVariant(shown));
    Put(spread, 98, CComVariant(true));
    EXPECT_EQ(AsLong(Get(spread, 382)), 3);
    EXPECT_EQ(Get(spread, 98).boolVal, VARIANT_TRUE);
    EXPECT_TRUE(std::filesystem::file_size(folder / "book.xlsx") > 0);
    EXPECT_EQ(AsLong(Call(spread, 307, {CComVariant(file.c_str())})), 1);
}

} // namespace
} // namespace rux::spread
