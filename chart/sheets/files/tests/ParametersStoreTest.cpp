/*
 * Checks how the parameter file is written, read and located. Round-trip tests fill one control
 * double, save it with ParametersStore, load the file into a second double and compare the two.
 * Reader tests write XML by hand and load it into the second double alone. The last tests cover
 * the choice of the file's path and the conversion of numbers to text and back.
 */
#include "chart/sheets/files/tests/FileTestSupport.h"
#include "chart/sheets/files/tests/ParamsControlDouble.h"

#include "chart/sheets/files/ParametersStore.h"
#include "chart/sheets/files/ParamsFilePath.h"
#include "chart/sheets/files/VariableValueText.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <cmath>

using rux::control::SettingsFont;
using rux::control::SettingsFonts;

namespace rux::sheets {

namespace {

// A null BSTR counts as an empty string, so unset and empty texts compare equal.
std::wstring Text(BSTR text)
{
    return text ? std::wstring(text) : std::wstring();
}

// Finds the field by its variable and gives its caption. An unknown variable and an empty caption
// both come out as an empty string, so a test that expects an empty one cannot tell the two apart.
std::wstring FieldCaption(IFields* fields, const wchar_t* variable)
{
    CComPtr<IField> field;
    CComBSTR caption;
    if (fields->FindFieldByString(CComBSTR(variable), &field) == S_OK)
        field->get_Caption(&caption);
    return Text(caption);
}

// Gives the variable of the field at a position that the list must have. The tests change captions
// but not variables, so a variable names the same field in both controls.
std::wstring Variable(LONG index, IFields* fields)
{
    CComPtr<IField> field;
    CComBSTR variable;
    fields->Item(index, &field);
    field->get_Variable(&variable);
    return Text(variable);
}

class ParametersStoreTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // Two separate controls, so a value found in the loaded one after a round trip comes from the
    // file or from its own starting state, not from the saved control.
    CComPtr<ParamsControlDouble> saved{new ParamsControlDouble};
    CComPtr<ParamsControlDouble> loaded{new ParamsControlDouble};

    std::filesystem::path File() { return folder / "Params.xml"; }

    // Overwrites the file and loads it into the same control each time. What earlier loads in a
    // test left there stays unless the reader replaces it.
    void LoadText(const std::string& text)
    {
        WriteText(File(), text);
        ParametersStore(*loaded).LoadFrom(File());
    }

    // The result is preset to -1, so a parameter the map does not hold can be told from one stored
    // as 0.
    double Parameter(ParamsControlDouble* control, const wchar_t* name)
    {
        DOUBLE value = -1;
        control->GetParameter(CComBSTR(name), &value);
        return value;
    }
};

// The plain settings get values unlike the double's starting ones, for example durationUnit 2
// against 1 and scaleMode 0 against -1. A setting lost on the way would therefore show up as its
// starting value.
TEST_F(ParametersStoreTest, EverySettingComesBackAndThePoolNameDoesNot)
{
    ParamsControlDouble& c = *saved;
    c.costUnit = CComBSTR(L"EUR");
    c.dateFormat = 3;
    c.durationUnit = 2;
    c.pagesAcross = 4, c.fitAcross = 2, c.fitDown = 3, c.reserved = 1;
    c.frame = -1, c.everyPage = -1, c.scaleMode = 0;
    c.header = CComBSTR(L"Plan <&> \"draft\""), c.footer = CComBSTR(L"page /p");
    // The values for 80, 79 and 83 are the opposite of the defaults that ReaderRules expects, so a
    // load that fell back to the defaults would be noticed.
    c.sheet->properties = {{80, true}, {92, false}, {79, false}, {81, true}, {83, false}, {93, true}};
    c.viewAsCost = -1;
    c.pool->put_FileName(CComBSTR(L"/shared/team.pool"));
    c.skin = L"/skins/blue", c.background = L"/pictures/paper.png";
    c.treePaneWidth = 412;
    c.columns = {{ttLinkColumn, -1}, {ttNotesColumn, 0}, {ttPriorColumn, -1}, {ttAttachmentsColumn, -1}};
    c.pane->scale = RuxPrintScale(2), c.pane->days = 10, c.pane->weeks = 70, c.pane->months = 400;
    c.fonts.Set(2, CComBSTR(L"DejaVu Sans"), 11, 0x00FF00, 0x123456, VARIANT_TRUE, VARIANT_FALSE);
    c.SetParameter(CComBSTR(L"daily"), 7.5);
    // 0.1 has no exact binary form, so this checks that the text keeps enough digits to give back
    // the same double. The 7.5 above is exact and would pass even with few digits.
    c.SetParameter(CComBSTR(L"shift"), 0.1);
    CComPtr<IField> field;
    c.fields->Item(1, &field);
    field->put_Caption(CComBSTR(L"My caption"));
    field->put_Text(CComBSTR(L"My text"));
    // The name is here to be emptied by the load, even though the file carries the saved control's
    // pool name, as the text check at the end shows.
    loaded->pool->put_FileName(CComBSTR(L"/old.pool"));

    ASSERT_EQ(ParametersStore(c).SaveTo(File()), S_OK);
    ParametersStore(*loaded).LoadFrom(File());
    ParamsControlDouble& l = *loaded;

    EXPECT_EQ(Text(l.costUnit), L"EUR");
    EXPECT_EQ(l.dateFormat, 3);
    EXPECT_EQ(l.durationUnit, 2);
    EXPECT_EQ(std::tie(l.pagesAcross, l.fitAcross, l.fitDown, l.reserved),
              std::make_tuple(SHORT(4), SHORT(2), SHORT(3), SHORT(1)));
    EXPECT_EQ(std::tie(l.frame, l.everyPage, l.scaleMode),
              std::make_tuple(VARIANT_BOOL(-1), VARIANT_BOOL(-1), VARIANT_BOOL(0)));
    EXPECT_EQ(Text(l.header), Text(c.header));
    EXPECT_EQ(Text(l.footer), L"page /p");
    EXPECT_EQ(l.sheet->properties, c.sheet->properties);
    // The host gets the print flags as VARIANT_BOOL values, -1 for true and 0 for false, in
    // addition to the properties put on the sheet.
    EXPECT_EQ(l.storedFlags[SheetPrintFlag::ColumnHeaders], -1);
    EXPECT_EQ(l.storedFlags[SheetPrintFlag::Border], 0);
    EXPECT_EQ(l.viewAsCost, -1);
    CComBSTR poolName;
    l.pool->get_FileName(&poolName);
    EXPECT_EQ(Text(poolName), L"");
    EXPECT_EQ(l.skin, c.skin);
    EXPECT_EQ(l.background, c.background);
    EXPECT_EQ(l.treePaneWidth, 412);
    EXPECT_EQ(l.columns, c.columns);
    EXPECT_EQ(std::tie(l.pane->scale, l.pane->days, l.pane->weeks, l.pane->months),
              std::tie(c.pane->scale, c.pane->days, c.pane->weeks, c.pane->months));
    // A load with main parameters checks the default time exactly once; ReaderRules shows that a
    // file without them does not ask for it.
    EXPECT_EQ(l.defaultTimeChecks, 1);
    // Only font 2 was changed. The other fonts show that saving and loading leave untouched
    // entries as they were.
    for (int i = 0; i < SettingsFonts::Count; ++i) {
        const SettingsFont &want = c.fonts.Font(i), &got = l.fonts.Font(i);
        EXPECT_EQ(Text(got.face), Text(want.face)) << i;
        EXPECT_EQ(std::tie(got.size, got.backgroundColor, got.fontColor, got.bold, got.italic),
                  std::tie(want.size, want.backgroundColor, want.fontColor, want.bold, want.italic))
            << i;
    }
    EXPECT_EQ(Parameter(loaded, L"daily"), 7.5);
    EXPECT_EQ(Parameter(loaded, L"shift"), 0.1);
    // The test does not set this one, so the map's own 40 has to survive the round trip.
    EXPECT_EQ(Parameter(loaded, L"weekly"), 40);
    // The daily parameter also feeds the hours per day, so 7.5 replaces the double's starting 8.
    EXPECT_EQ(l.hoursPerDay, 7.5);
    EXPECT_EQ(FieldCaption(l.fields, Variable(1, c.fields).c_str()), L"My caption");

    rux::xml::XmlDocument document;
    ASSERT_TRUE(document.LoadFile(File(), 1 << 20));
    EXPECT_EQ(document.DocumentElement().Name(), L"Root");
    EXPECT_EQ(document.DocumentElement().NamespaceUri(), L"Parameters");
    const std::string text = ReadText(File());
    // These pieces fix the exact spelling in the file, VaraibleName included. The hand-written
    // files in ReaderRules use that spelling too, so writer, reader and tests have to change
    // together.
    for (const char* piece :
         {"<Root xmlns=\"Parameters\"><MainParams CostUnit=\"EUR\" DateFormat=\"3\"", "ZoomFactor=\"4\"",
          "TileByZoom=\"0\"", "PrintLines=\"-1\"", "ColHeaders=\"-1\"", "ResourcePool=\"/shared/team.pool\"",
          "AttachmentsColumnVisbly=\"-1\"", "PrintOrientation=\"1\"", "<Fonts><BoldTasks ",
          "VaraibleName=\"daily\" VaraibleValue=\"7.5\"", "VaraibleName=\"hourly\" VaraibleValue=\"1.\"",
          "<FieldNames><FieldName FieldVariable="})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

// The loads share one control, so the order of the blocks counts: parameters, captions and fonts
// from one block are still there in the next unless it clears or replaces them.
TEST_F(ParametersStoreTest, ReaderRules)
{
    // No main parameters: the sheet print defaults; the pool name is emptied whatever happens.
    loaded->pool->put_FileName(CComBSTR(L"/old.pool"));
    LoadText("<Root xmlns='Parameters'><Fonts/></Root>");
    EXPECT_EQ(loaded->sheet->properties,
              (std::map<DISPID, bool>{{80, false}, {92, false}, {79, true}, {83, true}, {81, true}, {93, true}}));
    EXPECT_EQ(loaded->storedFlags[SheetPrintFlag::RowHeaders], 0);
    EXPECT_EQ(loaded->storedFlags[SheetPrintFlag::Shadows], -1);
    EXPECT_EQ(loaded->defaultTimeChecks, 0);
    CComBSTR poolName;
    loaded->pool->get_FileName(&poolName);
    EXPECT_EQ(Text(poolName), L"");

    // Variables: either attribute order, "8." as 8, texts longer than any buffer, a missing value as 0.
    const std::string longValue = "1" + std::string(300, '0') + ".5";
    // The second element is called Other and still counts, so the reader goes by the attributes
    // and not by the element's name.
    LoadText("<Root xmlns='Parameters'><Variables>"
             "<Variable VaraibleValue='8.' VaraibleName='daily'/>"
             "<Other VaraibleName='big' VaraibleValue='" +
             longValue +
             "'/>"
             "<Variable VaraibleName='none'/><Variable VaraibleValue='3'/>"
             "</Variables></Root>");
    EXPECT_EQ(Parameter(loaded, L"daily"), 8);
    EXPECT_EQ(loaded->hoursPerDay, 8);
    EXPECT_EQ(Parameter(loaded, L"big"), 1e300);
    EXPECT_EQ(Parameter(loaded, L"none"), 0);
    // The element with a value but no name stores nothing under the empty name, so the lookup
    // keeps its preset -1.
    EXPECT_EQ(Parameter(loaded, L""), -1);

    // Without "daily" the hours per day stay.
    loaded->ClearParametersMap();
    // The map was just cleared of the daily value 8 from the block above, and 6 differs from that
    // 8, so an unwanted update would show.
    loaded->hoursPerDay = 6;
    LoadText("<Root xmlns='Parameters'><Variables><Variable VaraibleName='x' VaraibleValue='2'/></Variables></Root>");
    EXPECT_EQ(loaded->hoursPerDay, 6);

    // Field names: an unknown field is passed over and the later ones still apply; a missing caption empties it.
    const std::wstring first = Variable(0, loaded->fields), second = Variable(1, loaded->fields),
                       third = Variable(2, loaded->fields);
    // Narrows character by character, which is right only for variables made of ASCII characters.
    auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    LoadText("<Root xmlns='Parameters'><FieldNames>"
             "<FieldName FieldVariable='" +
             narrow(first) +
             "' FieldCaption='One'/>"
             "<FieldName FieldVariable='no-such-field' FieldCaption='Lost'/>"
             "<FieldName FieldVariable='" +
             narrow(second) +
             "'/>"
             "<FieldName FieldVariable='" +
             narrow(third) +
             "' FieldCaption='Three'/>"
             "</FieldNames></Root>");
    EXPECT_EQ(FieldCaption(loaded->fields, first.c_str()), L"One");
    EXPECT_EQ(FieldCaption(loaded->fields, second.c_str()), L"");
    EXPECT_EQ(FieldCaption(loaded->fields, third.c_str()), L"Three");

    // Fonts: another name is skipped, a missing number keeps the font's own, digits then letters read as the digits.
    loaded->fonts.Set(1, CComBSTR(L"Old"), 9, 1, 2, VARIANT_FALSE, VARIANT_FALSE);
    LoadText("<Root xmlns='Parameters'><Fonts><Unknown FontName='X' FontSize='30'/>"
             "<Tasks FontName='New' FontBold='-1' FontBackground='12px'/></Fonts></Root>");
    const SettingsFont& tasks = loaded->fonts.Font(1);
    EXPECT_EQ(Text(tasks.face), L"New");
    EXPECT_EQ(tasks.size, 9);
    EXPECT_EQ(tasks.backgroundColor, 12);
    EXPECT_EQ(tasks.bold, VARIANT_TRUE);

    // Main parameters need the spreadsheet: without it nothing of them is read.
    loaded->withSheet = false;
    LoadText("<Root xmlns='Parameters'><MainParams CostUnit='GBP'/></Root>");
    // None of the blocks above gave a cost unit, so an empty one shows that GBP was not taken.
    EXPECT_EQ(Text(loaded->costUnit), L"");
}

// A save by a control whose field list is gone (its sheets went first, as
// when the program closes) keeps the captions the file holds: it never writes
// the user's field names away.
TEST_F(ParametersStoreTest, ASaveWithoutTheFieldListKeepsTheStoredCaptions)
{
    const std::wstring variable = Variable(1, saved->fields);
    CComPtr<IField> field;
    ASSERT_EQ(saved->fields->FindFieldByString(CComBSTR(variable.c_str()), &field), S_OK);
    ASSERT_EQ(field->put_Caption(CComBSTR(L"Length")), S_OK);
    ASSERT_EQ(ParametersStore(*saved).SaveTo(File()), S_OK);

    // Then the field list goes, and the control saves once more.
    saved->fields.Release();
    saved->dateFormat = 2;
    // This save must go to the same path as the first one: with the list released, the earlier
    // file is the only place that still holds the caption.
    ASSERT_EQ(ParametersStore(*saved).SaveTo(File()), S_OK);

    // The other control's list never had this caption, so finding it there proves that it came
    // from the file.
    ParametersStore(*loaded).LoadFrom(File());
    EXPECT_EQ(FieldCaption(loaded->fields, variable.c_str()), L"Length");
    EXPECT_EQ(loaded->dateFormat, 2) << "the rest of the file is the last save's";
}

// Loads an empty text, an unclosed root, stray bytes and a document type inside the root, one
// after another. The cost unit and the daily parameter must survive each of them, while the sheet
// still gets its default print properties, here 79 as true.
TEST_F(ParametersStoreTest, DamagedFilesChangeOnlyTheDefaults)
{
    loaded->costUnit = CComBSTR(L"USD");
    loaded->SetParameter(CComBSTR(L"daily"), 6);
    // In the second text GBP stands before the point where the end tags are missing, so the test
    // also shows that nothing is applied until the whole document has been parsed.
    for (const char* text : {"", "<Root xmlns='Parameters'><MainParams CostUnit='GBP'>", "\x01\x02\xff",
                             "<Root><!DOCTYPE x [<!ENTITY a 'aaaa'>]></Root>"}) {
        LoadText(text);
        EXPECT_EQ(Text(loaded->costUnit), L"USD") << text;
        EXPECT_EQ(Parameter(loaded, L"daily"), 6) << text;
        EXPECT_EQ(loaded->sheet->properties[79], true) << text;
    }
}

TEST_F(ParametersStoreTest, SavesWriteWholeFilesOrNone)
{
    // An empty map writes no variables.
    saved->ClearParametersMap();
    ASSERT_EQ(ParametersStore(*saved).SaveTo(File()), S_OK);
    // Not even an empty Variables element may be written.
    EXPECT_EQ(ReadText(File()).find("Variables"), std::string::npos);
    const std::string before = ReadText(File());
    // The parent folder does not exist and the save does not create it, so it has to report
    // failure.
    EXPECT_EQ(ParametersStore(*saved).SaveTo(folder / "missing" / "Params.xml"), E_FAIL);
    EXPECT_EQ(ReadText(File()), before);
}

// The order of the steps matters. The user's own file does not exist at first, so reading goes
// beside the program, while writing already goes to the user's path. With an empty data folder,
// writing goes beside the program too. Once the own file exists, reading switches to it.
TEST_F(ParametersStoreTest, FilePathFallsBackBesideTheProgramUntilTheUserHasAFile)
{
    const std::filesystem::path data = folder / "data", program = folder / "bin";
    const std::filesystem::path own = data / "Kestrelway" / "RuxGanttPro2" / "Params.xml";
    const std::filesystem::path beside = program / "Rux" / "Params.xml";
    EXPECT_EQ(ParamsFilePath(ParamsFileMode::Reading, data, program), beside);
    // Asking for the path has also created this folder; nothing else in the test makes it.
    EXPECT_TRUE(std::filesystem::is_directory(program / "Rux"));
    EXPECT_EQ(ParamsFilePath(ParamsFileMode::Writing, data, program), own);
    EXPECT_EQ(ParamsFilePath(ParamsFileMode::Writing, "", program), beside);
    std::filesystem::create_directories(own.parent_path());
    WriteText(own, "<Root/>");
    EXPECT_EQ(ParamsFilePath(ParamsFileMode::Reading, data, program), own);
}

// A whole number keeps a trailing point, so 8 becomes "8.", and the point stays in front of an
// exponent, as in "1.e+22". The first list fixes the exact text in both directions; the second
// only requires that formatting and then parsing give the same double.
TEST(VariableValueTextTest, FormsAndRoundTrips)
{
    struct Case {
        double value;
        const wchar_t* text;
    };
    for (const Case& c : {Case{8, L"8."}, Case{0, L"0."}, Case{-40, L"-40."}, Case{0.5, L"0.5"}, Case{2112, L"2112."},
                          Case{1e22, L"1.e+22"}, Case{0.25, L"0.25"}}) {
        EXPECT_EQ(FormatVariableValue(c.value), c.text) << c.value;
        EXPECT_EQ(ParseVariableValue(c.text), c.value) << c.value;
    }
    for (double value : {0.1, 1.0 / 3, 123456.789, 1e-5, 9.999e19, -2.5e-300})
        EXPECT_EQ(ParseVariableValue(FormatVariableValue(value)), value) << value;
    // Parsing takes the leading number and ignores the rest: 12abc gives 12, and a text without a
    // leading number gives 0.
    EXPECT_EQ(ParseVariableValue(L"abc"), 0);
    EXPECT_EQ(ParseVariableValue(L"12abc"), 12);
}

} // namespace

} // namespace rux::sheets
