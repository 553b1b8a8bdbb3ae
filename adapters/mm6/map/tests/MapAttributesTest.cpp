// The document's sheets, column layouts, custom names and properties kept in
// the map's central topic: written, read back into another document, and read
// from maps of the older versions.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/map/tests/MapTestSupport.h"

namespace rux::mm6adapter {
namespace {

// Pages 1 and 2 are the task and resource views; the user sheets follow.
constexpr LONG kFirstSheet = 3;

// Gives the document two user sheets, on pages 3 and 4. Most helpers take the document as an
// argument, so the same check can run on the one that was saved and on a second one that was
// restored.
class MapAttributesTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        AddSheets(*host);
    }
    // Static and given the document, because tests also make hosts of their own that need the same
    // pages. A failed ASSERT leaves only this helper; the calling test goes on.
    static void AddSheets(xmladapter::ControlDocumentHost& document)
    {
        for (const wchar_t* name : {L"A sheet", L"B sheet"}) {
            CComPtr<IGrid> sheet;
            ASSERT_EQ(document.Grids()->Add(CComBSTR(name), &sheet), S_OK);
        }
    }
    // Uses EXPECT because ASSERT can only return from a function without a result.
    CComPtr<IAttributes> SheetAttributes(xmladapter::ControlDocumentHost& document, LONG page)
    {
        CComPtr<IGrid> grid;
        CComPtr<IAttributes> attributes;
        EXPECT_EQ(document.Grids()->Item(page, &grid), S_OK);
        EXPECT_EQ(grid->get_Attributes(&attributes), S_OK);
        return attributes;
    }
    // A missing and an empty attribute look the same to the tests, because Text turns a null
    // string into an empty one.
    std::wstring SheetAttribute(xmladapter::ControlDocumentHost& document, LONG page, const wchar_t* name)
    {
        CComBSTR value;
        SheetAttributes(document, page)->GetAttribute(CComBSTR(name), &value);
        return Text(value);
    }
    std::wstring TreeAttribute(const wchar_t* name)
    {
        CComPtr<IAttributes> attributes;
        EXPECT_EQ(host->Tree()->get_Attributes(&attributes), S_OK);
        CComBSTR value;
        attributes->GetAttribute(CComBSTR(name), &value);
        return Text(value);
    }
    CComPtr<ICustomNamesMap> CustomNames(xmladapter::ControlDocumentHost& document)
    {
        CComPtr<ICustomNamesMap> names;
        EXPECT_EQ(document.Document()->GetCustomNamesMap(&names), S_OK);
        return names;
    }
    // The names are listed by index, here from zero, unlike the map's collections. Comparing two
    // results therefore compares the order as well as the pairs.
    std::vector<std::pair<std::wstring, std::wstring>> AllCustomNames(xmladapter::ControlDocumentHost& document)
    {
        CComPtr<ICustomNamesMap> names = CustomNames(document);
        LONG count = 0;
        names->get_CustomNamesCount(&count);
        std::vector<std::pair<std::wstring, std::wstring>> all;
        for (LONG n = 0; n < count; ++n) {
            CComBSTR name, value;
            names->GetParameterByIndex(n, &name, &value);
            all.emplace_back(Text(name), Text(value));
        }
        return all;
    }
};

TEST_F(MapAttributesTest, AttributesWrittenToTheMapComeBackInAnotherDocument)
{
    CComPtr<ICustomNamesMap> names = CustomNames(*host);
    names->SetParameter(CComBSTR(L"Rate"), CComBSTR(L"12.5"));
    // The comma and quotes here and the markup characters in the sheet's value below would break a
    // text form that does not escape them, so the round trip covers them.
    names->SetParameter(CComBSTR(L"Site"), CComBSTR(L"North, \"B\""));
    SheetAttributes(*host, kFirstSheet)->SetAttribute(CComBSTR(L"Mark"), CComBSTR(L"one<&>"));
    SheetAttributes(*host, kFirstSheet + 1)->SetAttribute(CComBSTR(L"Mark"), CComBSTR(L"two"));
    host->Document()->put_DocumentVersion(CComBSTR(L"2.5"));

    ASSERT_EQ(SaveAttributes(state), S_OK);
    EXPECT_EQ(Attribute(central, L"GanttVersion"), L"2.5");
    EXPECT_EQ(Attribute(central, L"CountOfCustomNames"), L"2");
    EXPECT_EQ(Attribute(central, L"TaskColsVariables"), L"");
    // The older form of the sheets stays empty; a save writes them as "gridsinfo" only.
    EXPECT_EQ(Attribute(central, L"NamesOfAttributes"), L"");
    EXPECT_NE(Attribute(central, L"GridBuffer"), L"");
    // A search backwards from position 0 can match only at the start, so this tests for a prefix
    // and does not depend on the rest of the text.
    EXPECT_EQ(Attribute(central, L"gridsinfo").rfind(L"<grids><grid name=", 0), 0u);

    xmladapter::ControlDocumentHost other;
    ASSERT_EQ(other.Create(), S_OK);
    AddSheets(other);
    // A second state joins the same map to another document. It needs the same namespace, since
    // the map's attributes are looked up by it.
    AdapterState reading;
    reading.documentData = other.Document();
    reading.mmDocument = state.mmDocument;
    reading.namespaceUri = state.namespaceUri;
    ASSERT_EQ(RestoreAttributes(reading), S_OK);
    EXPECT_EQ(AllCustomNames(other), AllCustomNames(*host));
    EXPECT_EQ(SheetAttribute(other, kFirstSheet, L"Mark"), L"one<&>");
    EXPECT_EQ(SheetAttribute(other, kFirstSheet + 1, L"Mark"), L"two");
    EXPECT_EQ(other.LastResourceColumnsPut(), Attribute(central, L"ResourcesColsVariables"));
}

TEST_F(MapAttributesTest, AnEmptyVersionIsWrittenAsTheFirstMapVersion)
{
    host->Document()->put_DocumentVersion(CComBSTR(L""));
    ASSERT_EQ(SaveAttributes(state), S_OK);
    // The substitute counts as above 2 when the map is read, so the "gridsinfo" saved with it is
    // the form that gets used.
    EXPECT_EQ(Attribute(central, L"GanttVersion"), L"2.20");
    state.mmDocument.Release();
    EXPECT_EQ(SaveAttributes(state), S_OK) << "without a map nothing is written";
}

// The stored version picks the road: below 2 the first version's sheet tags
// (with a workbook buffer only), from 2 the resources' column layout, above 2
// "gridsinfo", else the older "NamesOfAttributes" form.
TEST_F(MapAttributesTest, TheVersionPicksTheRoadForSheetsAndLayouts)
{
    // Both texts are taken from a real document, so the restores below get values that the control
    // itself produced.
    CComBSTR buffer, layout;
    ASSERT_EQ(host->Grids()->get_GridBuffer(&buffer), S_OK);
    ASSERT_EQ(host->Document()->get_PointerToCellVector(1, &layout), S_OK);
    struct Case {
        const wchar_t* version;
        bool withBuffer;
        bool tags;
        bool layout;
        bool gridsInfo;
    };
    // An empty version counts as below 2 and "3abc" as 3, by its leading number. Exactly 2 gets
    // the layout but not "gridsinfo", which needs more than 2. The third row has no buffer, so the
    // tags stay away as well.
    const Case cases[] = {
        {L"", true, true, false, false},  {L"1.5", true, true, false, false}, {L"1.5", false, false, false, false},
        {L"2", true, false, true, false}, {L"2.20", true, false, true, true}, {L"3abc", true, false, true, true},
    };
    for (const Case& c : cases) {
        // The version is copied character by character into narrow text for the message, which
        // works because the versions are plain ASCII.
        SCOPED_TRACE(testing::Message() << "version \"" << std::string(c.version, c.version + wcslen(c.version))
                                        << "\" buffer " << c.withBuffer);
        // Each row gets a new document; attributes restored by the row before would otherwise
        // still be there and hide a road that was not taken.
        host = std::make_unique<xmladapter::ControlDocumentHost>();
        ASSERT_EQ(host->Create(), S_OK);
        AddSheets(*host);
        // The state still refers to the previous host's document, so it has to be pointed at the
        // new one before restoring.
        state.documentData = host->Document();
        SetAttribute(central, L"GanttVersion", c.version);
        SetAttribute(central, L"GridBuffer", c.withBuffer ? Text(buffer) : L"");
        SetAttribute(central, L"ResourcesColsVariables", Text(layout));
        SetAttribute(central, L"NamesOfAttributes", L"Formulas,,Userlists");
        // Read in threes, a page and two values: 3,5,7 gives page 3 the text "5,7" and 4,8,9 gives
        // page 4 "8,9". The last 3 starts a group that is never completed.
        SetAttribute(central, L"Formulas", L"3,5,7,4,8,9,3");
        SetAttribute(central, L"Userlists", L"4,x,9");
        // Grids are matched by position: the third one fills page 3 although its name "a" is not
        // that sheet's name. The list also has more grids than the document has pages.
        SetAttribute(central, L"gridsinfo",
                     L"<grids><grid/><grid/><grid name=\"a\"><attributes name=\"Road\" value=\"g\"/></grid>"
                     L"<grid/><grid/><grid/><grid/><grid/><grid/><grid/><grid/><grid/>"
                     L"<grid/><grid/><grid/><grid/><grid/><grid/></grids>");
        ASSERT_EQ(RestoreAttributes(state), S_OK);
        EXPECT_EQ(TreeAttribute(L"Tallyup"), c.tags ? L"4" : L"");
        // The tree's Userlists is not the map's attribute of that name: the map holds "4,x,9",
        // while the tags road is expected to give 5 to 14.
        EXPECT_EQ(TreeAttribute(L"Userlists"), c.tags ? L"5,6,7,8,9,10,11,12,13,14" : L"");
        EXPECT_EQ(host->LastResourceColumnsPut(), c.layout ? Text(layout) : L"");
        EXPECT_EQ(SheetAttribute(*host, kFirstSheet, L"Road"), c.gridsInfo ? L"g" : L"");
        // Two whole threes; the seventh number is ignored.
        EXPECT_EQ(SheetAttribute(*host, kFirstSheet, L"Formulas"), c.gridsInfo ? L"" : L"5,7");
        EXPECT_EQ(SheetAttribute(*host, kFirstSheet + 1, L"Formulas"), c.gridsInfo ? L"" : L"8,9");
        // Both lists name page 4, and the later one is expected in ProgID. Neither the empty name
        // between the commas nor the x among its values may stop it.
        EXPECT_EQ(SheetAttribute(*host, kFirstSheet + 1, L"ProgID"), c.gridsInfo ? L"" : L"Userlists");
    }
}

TEST_F(MapAttributesTest, CustomNamesAreClearedAndAStoredCountIsNotTrusted)
{
    // This name exists in the document but not in the map, so restoring has to replace the set of
    // names and not merge into it.
    CustomNames(*host)->SetParameter(CComBSTR(L"Old"), CComBSTR(L"1"));
    ASSERT_EQ(RestoreAttributes(state), S_OK) << "a map without attributes";
    EXPECT_TRUE(AllCustomNames(*host).empty());

    // The count claims two billion names while two pairs are stored, numbered from zero. Reading
    // has to end with the pairs that exist and add no empty ones.
    SetAttribute(central, L"CountOfCustomNames", L"2000000000");
    SetAttribute(central, L"ParamName0", L"A");
    SetAttribute(central, L"ParamValue0", L"1");
    SetAttribute(central, L"ParamName1", L"B");
    SetAttribute(central, L"ParamValue1", L"2");
    ASSERT_EQ(RestoreAttributes(state), S_OK);
    EXPECT_EQ(AllCustomNames(*host), (std::vector<std::pair<std::wstring, std::wstring>>{{L"A", L"1"}, {L"B", L"2"}}));
}

TEST_F(MapAttributesTest, DocumentPropertiesComeFromTheMap)
{
    struct Case {
        const wchar_t* autocorrect;
        const wchar_t* colors;
        bool expectedAutocorrect;
        long expectedMode;
    };
    // Only "0" and "false" switch autocorrect off; an empty or unknown text such as "yes" leaves
    // it on. The colour mode needs exactly one digit: "01" and " 3" give 0, where a number
    // conversion would give 1 and 3.
    const Case cases[] = {
        {L"", L"", true, 0},     {L"0", L"1", false, 1}, {L"false", L"2", false, 2},
        {L"yes", L"3", true, 3}, {L"1", L"01", true, 0}, {L"true", L" 3", true, 0},
    };
    ASSERT_EQ(central->put_Text(CComBSTR(L"Bridge plan")), S_OK);
    ASSERT_EQ(state.mmDocument->put_Description(CComBSTR(L"Spans, piers")), S_OK);
    for (const Case& c : cases) {
        SetAttribute(central, L"AutocorrectDates", c.autocorrect);
        SetAttribute(central, L"MatchColors", c.colors);
        // No row expects -1, so a mode that the call leaves untouched shows up as a failure.
        state.matchColorsMode = -1;
        ASSERT_EQ(UpdateDocumentProperties(state), S_OK);
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        EXPECT_EQ(state.autocorrectDates, c.expectedAutocorrect);
        EXPECT_EQ(state.matchColorsMode, c.expectedMode);
        EXPECT_EQ(state.mapWriteDepth, 0);
        // The setting has to reach the document's tree as well as the state.
        VARIANT_BOOL autocorrect = VARIANT_FALSE;
        host->Tree()->get_AutocorrectTaskDates(&autocorrect);
        EXPECT_EQ(autocorrect != VARIANT_FALSE, c.expectedAutocorrect);
    }
    CComPtr<IDocumentProperties> properties;
    ASSERT_EQ(host->Document()->get_Properties(&properties), S_OK);
    CComBSTR name, description;
    properties->get_Name(&name);
    properties->get_Description(&description);
    // The document takes its name from the central topic's text and its description from the map.
    EXPECT_EQ(Text(name), L"Bridge plan");
    EXPECT_EQ(Text(description), L"Spans, piers");
}

TEST_F(MapAttributesTest, ViewSettingsAreWrittenOnlyOnceAMapIsKnown)
{
    // Keeps the map at hand while the state lets go of it, so the same one can be put back.
    CComPtr<IMindMapDocument> map = state.mmDocument;
    state.mmDocument.Release();
    EXPECT_EQ(DocumentViewUpdate(state), E_FAIL);
    state.mmDocument = map;
    ASSERT_EQ(DocumentViewUpdate(state), S_OK);
    CComBSTR settings, stored;
    ASSERT_EQ(host->Document()->get_CurrentViewSettings(&settings), S_OK);
    // Read back from the central topic, the stored settings must equal the document's current
    // ones.
    ASSERT_EQ(ReadViewSettings(state, central, stored), S_OK);
    EXPECT_EQ(Text(stored), Text(settings));
}

} // namespace
} // namespace rux::mm6adapter
