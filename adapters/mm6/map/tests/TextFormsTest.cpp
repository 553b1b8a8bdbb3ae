// The texts the map keeps: dependency entries, resource lists, "gridsinfo" and
// the ink in a topic's XML, written and read without a document.

#include "adapters/mm6/map/DependencyEntries.h"
#include "adapters/mm6/map/GridsInfo.h"
#include "adapters/mm6/map/ResourceTexts.h"
#include "adapters/mm6/map/TopicInk.h"

#include <gtest/gtest.h>

#include <set>

namespace rux::mm6adapter {
namespace {

// Both have 24 characters, the length of 16 bytes in Base64. With the two-letter code that makes
// 26 characters between the quotes of an entry, the length by which whole entries are told from
// damaged ones.
const std::wstring kG1 = L"AAAAAAAAAAAAAAAAAAAAAA==";
const std::wstring kG2 = L"BBBBBBBBBBBBBBBBBBBBBB==";

// Entries follow each other with no separator; the quotes alone mark where one ends.
std::wstring Entry(const std::wstring& guid, const wchar_t* code)
{
    return L"\"" + guid + code + L"\"";
}

TEST(DependencyEntriesTest, EntriesAreReplacedRemovedAndMalformedPiecesDropped)
{
    struct Case {
        const char* what;
        std::wstring value;
        std::wstring guid;
        std::wstring code; // empty: remove
        std::wstring expected;
    };
    // One character short of a whole GUID: 25 characters between the quotes instead of 26, so the
    // piece counts as malformed although it ends in a valid code.
    const std::wstring short25 = L"\"" + kG1.substr(1) + L"FS\"";
    // A replacement takes out the old entries of the GUID and adds the new one at the end, so the
    // replaced kG1 moves behind kG2. Removal takes every entry of the GUID, as the two kG2 entries
    // in the third case show. Malformed pieces go on each call, even when the GUID itself is not
    // found.
    const Case cases[] = {
        {"added to an empty value", L"", kG1, L"FS", Entry(kG1, L"FS")},
        {"the same pair again replaces its type", Entry(kG1, L"FS") + Entry(kG2, L"SS"), kG1, L"FF",
         Entry(kG2, L"SS") + Entry(kG1, L"FF")},
        {"removal keeps the others in order", Entry(kG2, L"SS") + Entry(kG1, L"FS") + Entry(kG2, L"FF"), kG2, L"",
         Entry(kG1, L"FS")},
        {"a pair without an entry: only malformed pieces go", L"junk" + Entry(kG1, L"SF") + short25 + L"\"\"", kG2, L"",
         Entry(kG1, L"SF")},
        {"Guids compare with case", Entry(L"aaaaaaaaaaaaaaaaaaaaaa==", L"FS"), kG1, L"",
         Entry(L"aaaaaaaaaaaaaaaaaaaaaa==", L"FS")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceDependencyEntry(c.value, c.guid, c.code), c.expected) << c.what;
}

TEST(DependencyEntriesTest, CodesReadAsTheirTypesAndAnythingElseAsStartToFinish)
{
    // Seven pieces give five entries. "xx" has the right length, so it is kept and falls back to
    // start-to-finish; the piece without a code and the one with three letters have the wrong
    // length and are dropped. Several entries for one GUID are all returned, in order.
    const std::wstring value = Entry(kG1, L"SS") + Entry(kG1, L"FS") + Entry(kG1, L"FF") + Entry(kG1, L"SF") +
                               Entry(kG2, L"xx") + L"\"" + kG2 + L"\"" + L"\"" + kG2 + L"FSX\"";
    const std::vector<DependencyEntry> expected = {{kG1, dtStartToStart},
                                                   {kG1, dtFinishToStart},
                                                   {kG1, dtFinishToFinish},
                                                   {kG1, dtStartToFinish},
                                                   {kG2, dtStartToFinish}};
    EXPECT_EQ(ReadDependencyEntries(value), expected);
    // Each type must survive the way to its code and back. A code missing from the reader would
    // pass unnoticed as start-to-finish, so the other three types are the ones that matter here.
    for (RuxDependencyType type : {dtStartToStart, dtStartToFinish, dtFinishToStart, dtFinishToFinish})
        EXPECT_EQ(DependencyTypeFromCode(DependencyTypeCode(type)), type);
}

TEST(ResourceTextsTest, ListsAreWrittenInTheStoredForm)
{
    std::wstring resources, information;
    // An entry is ID, name and a closing 1, with a semicolon between entries. Appending to the
    // same string adds the separator only when something is already there.
    AppendResourceEntry(resources, 3, L"Crane");
    AppendResourceEntry(resources, 12, L"Dr Who");
    ResourceInfo info;
    info.cost = 1.5;
    info.load = 100;
    info.unit = L"h";
    // Empty fields keep their commas, so u4 stands at its fixed place and the comma after it holds
    // the place of the next user field. Leaving out an empty field would shift all that follow.
    info.userFields[3] = L"u4";
    AppendResourceInfo(information, info);
    EXPECT_EQ(resources, L"3,Crane,1;12,Dr Who,1");
    EXPECT_EQ(information, L"1.5,100,h,,,,,,,u4,");
    EXPECT_EQ(TaskResourcesText({{3, 100}, {12, 50}}), L"3,100;12,50");
}

// Names holding the separators: the stored form has no escape, so the reader
// must keep every other entry and its record, and takes such a name back whole
// where the entry's form still shows where it ends.
TEST(ResourceTextsTest, NamesWithSeparatorsDoNotCostTheOtherResources)
{
    // "3,A;B,1" can be read whole because an entry ends with ",1" and not at any semicolon.
    // "5,x,1;9,1" cannot: its name contains ",1;" followed by a digit, just like a real boundary.
    const std::vector<std::wstring> names = {L"Crane", L"Smith, J", L"A;B", L"Dr Who", L"x,1;9"};
    std::wstring resources, information;
    for (std::size_t n = 0; n < names.size(); ++n) {
        AppendResourceEntry(resources, LONG(n + 1), names[n]);
        ResourceInfo info;
        // Loads of 10, 20, 30 and so on tie each record to its ID, so a record that slips to a
        // neighbour shows up below.
        info.load = LONG(10 * (n + 1));
        AppendResourceInfo(information, info);
    }
    const std::vector<StoredResource> read = ReadStoredResources(resources, information);
    std::set<std::wstring> readNames;
    for (const StoredResource& resource : read) {
        readNames.insert(resource.name);
        ASSERT_TRUE(resource.hasInfo) << "every entry keeps its own record";
        // The range test comes first because the ID is used as an index into names. A cut last
        // name fails the comparison and is left out of the record check.
        if (resource.id >= 1 && resource.id <= 5 && resource.name == names[resource.id - 1]) {
            EXPECT_EQ(resource.info.load, 10 * resource.id) << "record of " << resource.id;
        }
    }
    for (const wchar_t* name : {L"Crane", L"Smith, J", L"A;B", L"Dr Who"})
        EXPECT_TRUE(readNames.count(name)) << "lost or cut";
    // The last name mimics an entry boundary: it may come back cut, never at
    // the cost of the names before it.
    EXPECT_GE(read.size(), 4u);
}

TEST(ResourceTextsTest, DamagedListsAreReadAsFarAsTheyHold)
{
    struct Case {
        const char* what;
        std::wstring resources;
        std::wstring information;
        std::vector<std::pair<LONG, std::wstring>> expected;
    };
    // One bad entry costs only itself: the reader goes on with the next one, as with the ID "x" or
    // the empty name. An entry without its closing ",1" is given up, since nothing shows that its
    // name is complete.
    const Case cases[] = {
        {"empty", L"", L"", {}},
        {"an entry without its closing character", L"1,A,1;2,B", L"", {{1, L"A"}}},
        {"an entry whose ID is no number", L"x,A,1;2,B,1", L"", {{2, L"B"}}},
        {"a trailing separator", L"1,A,1;", L"", {{1, L"A"}}},
        {"an empty name", L"1,,1;2,B,1", L"", {{2, L"B"}}},
        {"records fewer than entries", L"1,A,1;2,B,1", L"5,1,,,,,,,,,", {{1, L"A"}, {2, L"B"}}},
        {"no commas at all", L";;;;", L",,,", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<LONG, std::wstring>> got;
        for (const StoredResource& resource : ReadStoredResources(c.resources, c.information))
            got.emplace_back(resource.id, resource.name);
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // The loop above compares IDs and names only. Here the records are checked: they pair with the
    // entries by position, so the single record belongs to resource 1 and resource 2 is returned
    // without information, not dropped.
    const std::vector<StoredResource> partial = ReadStoredResources(L"1,A,1;2,B,1", L"5,1,,,,,,,,,");
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_TRUE(partial[0].hasInfo);
    EXPECT_EQ(partial[0].info.cost, 5);
    EXPECT_FALSE(partial[1].hasInfo);
}

TEST(ResourceTextsTest, TaskResourcesKeepOnlyWholeNumbersAndUnitsOfZeroOrMore)
{
    // Kept are 3,100 and 7,0 and, after trimming blanks, 9,25. Dropped are the negative units, the
    // parts that are no numbers, the 6 without units and the 8 with a third part. Zero units are a
    // valid link.
    EXPECT_EQ(ReadTaskResources(L"3,100;4,-1;x,5;5,y;6;7,0;8,50,9; 9 , 25 "),
              (std::vector<TaskResourceLink>{{3, 100}, {7, 0}, {9, 25}}));
    EXPECT_TRUE(ReadTaskResources(L"").empty());
}

// Known names are looked up in normalised form: the map program may have
// turned one separator into the other.
KnownResourceName KnownAmong(const std::vector<std::wstring>& names)
{
    // The names are captured by value, so the function may outlive the list it was made from. The
    // argument arrives normalised, so only the known name is normalised here; the name is returned
    // in its own spelling, which is how "Smith; J" becomes "Smith, J" again.
    return [names](std::wstring_view normalised) -> std::optional<std::wstring> {
        for (const std::wstring& name : names)
            if (NormalisedResourceName(name) == normalised)
                return name;
        return std::nullopt;
    };
}

TEST(ResourceTextsTest, ResourceNamesSplitAtBothSeparatorsUnlessAKnownNameHoldsThem)
{
    const KnownResourceName known = KnownAmong({L"Smith, J", L"A;B", L"Crane"});
    // Blanks around a name are trimmed and empty pieces dropped, so the doubled comma at the end
    // adds nothing.
    EXPECT_EQ(SplitResourceNames(L" Crane ;Dr Who, Bob,,"), (std::vector<std::wstring>{L"Crane", L"Dr Who", L"Bob"}));
    // A known name must be tried before the text is split at its separator, or "Smith, J" would
    // become two resources. A name without separators, such as Crane, comes out the same either
    // way.
    EXPECT_EQ(SplitResourceNames(L"Smith, J;A;B;Crane", known),
              (std::vector<std::wstring>{L"Smith, J", L"A;B", L"Crane"}));
    EXPECT_EQ(SplitResourceNames(L"Smith; J,A,B,Crane", known),
              (std::vector<std::wstring>{L"Smith, J", L"A;B", L"Crane"}))
        << "separators swapped by the map program";
    EXPECT_EQ(SplitResourceNames(L"Smith, J;A;B"), (std::vector<std::wstring>{L"Smith", L"J", L"A", L"B"}))
        << "without the document's names a separator splits";
}

TEST(GridsInfoTest, SheetsAndAttributesRoundTripInOrder)
{
    // The middle sheet has no attributes but must still come back as an empty list, because the
    // reader returns sheets by position and without their names. The value with angle brackets,
    // ampersand and quotes checks that the writer escapes it for XML.
    const std::vector<GridsInfoSheet> sheets = {
        {L"Tasks", {{L"ProgID", L"Taskscope"}, {L"Columns", L"1,2,<3>&\"4\""}}},
        {L"Resources", {}},
        {L"Mine", {{L"Formulas", L"5,7"}}},
    };
    const std::wstring text = WriteGridsInfo(sheets);
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix.
    EXPECT_EQ(text.rfind(L"<grids><grid name=\"Tasks\"><attributes name=\"ProgID\" value=\"Taskscope\"/>", 0), 0u)
        << std::string(text.begin(), text.end());
    const std::optional<std::vector<SheetAttributeList>> read = ReadGridsInfo(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    for (std::size_t n = 0; n < sheets.size(); ++n)
        EXPECT_EQ((*read)[n], sheets[n].attributes) << "sheet " << n + 1;
}

// Indentation between the elements must not number the sheets differently.
TEST(GridsInfoTest, IndentedTextNumbersSheetsAsACompactOne)
{
    // Two more things are skipped besides the blanks: an attribute with an empty name and an
    // element not called "attributes". Neither may end the sheet or hide the attribute that
    // follows.
    const std::wstring indented = L"<grids>\n  <grid name=\"a\">\n    <attributes name=\"ProgID\" value=\"P\"/>\n"
                                  L"    <attributes name=\"\" value=\"dropped\"/>\n  </grid>\n"
                                  L"  <grid name=\"b\">\n    <other name=\"x\" value=\"y\"/>\n"
                                  L"    <attributes name=\"Q\" value=\"2\"/>\n  </grid>\n</grids>\n";
    const std::optional<std::vector<SheetAttributeList>> read = ReadGridsInfo(indented);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<SheetAttributeList>{{{L"ProgID", L"P"}}, {{L"Q", L"2"}}}));
    // Broken or empty text gives no value at all, which a caller can tell from a valid text
    // without sheets.
    EXPECT_FALSE(ReadGridsInfo(L"<grids><grid>"));
    EXPECT_FALSE(ReadGridsInfo(L""));
}

// The subtopic comes first and has a closing tag of its own, so code that takes the first closing
// tag instead of the last would put the ink into the child.
const std::wstring kTopicXml =
    L"<ap:Topic xmlns:ap=\"http://a\" xmlns:cor=\"http://c\" xmlns:xsi=\"http://x\" OId=\"T\">"
    L"<ap:SubTopics><ap:Topic OId=\"S\"><ap:Text PlainText=\"child\"/></ap:Topic></ap:SubTopics>"
    L"<ap:Text PlainText=\"t\"/></ap:Topic>";

TEST(TopicInkTest, InkIsPutInBeforeTheLastClosingTagAndTakenOutAgain)
{
    bool changed = false;
    // The empty sketch argument still produces a OneInkSketch element, filled with the constant
    // for an empty sketch. The ink group comes first, and both stand after the topic's own text.
    const std::wstring with = InsertTopicInk(kTopicXml, L"SU5L", L"", changed);
    EXPECT_TRUE(changed);
    EXPECT_NE(with.find(L"<ap:Text PlainText=\"t\"/><ap:InkGroup><ap:InkData Dirty=\"0000000000000001\">"
                        L"<cor:Base64 xsi:nil=\"false\">SU5L</cor:Base64></ap:InkData></ap:InkGroup>"
                        L"<ap:OneInkSketch><ap:InkSketch Dirty=\"0000000000000001\" OId=\"ZGaADs0KHkWcH2hmMhG0sA==\""
                        L" Gen=\"0000000000000000\"><ap:InkData Dirty=\"0000000000000001\"><cor:Base64 "
                        L"xsi:nil=\"false\">AAUcA4CABA==</cor:Base64></ap:InkData></ap:InkSketch></ap:OneInkSketch>"
                        L"</ap:Topic>"),
              std::wstring::npos);
    TopicInkData ink;
    ASSERT_TRUE(ReadTopicInk(with, ink));
    EXPECT_TRUE(ink.hasInk);
    EXPECT_EQ(ink.ink, L"SU5L");
    EXPECT_EQ(ink.sketch, L"AAUcA4CABA==") << "an empty sketch is written as no ink";

    // The flag is reset before the call so that the true left by the insertion cannot pass for the
    // result of the removal. Removal must give back the text character for character.
    changed = false;
    EXPECT_EQ(RemoveTopicInk(with, changed), kTopicXml);
    EXPECT_TRUE(changed);
    // A writer may repeat the namespace declaration on the sketch's start tag.
    std::wstring declared = with;
    // 17 is the length of "<ap:OneInkSketch>". A removal that searches for that exact tag would
    // miss the form with a declaration and leave the sketch behind.
    declared.replace(declared.find(L"<ap:OneInkSketch>"), 17, L"<ap:OneInkSketch xmlns:ap=\"http://a\">");
    changed = false;
    EXPECT_EQ(RemoveTopicInk(declared, changed), kTopicXml);
    TopicInkData none;
    ASSERT_TRUE(ReadTopicInk(kTopicXml, none));
    EXPECT_FALSE(none.hasInk);
}

TEST(TopicInkTest, TextsWithoutTheTagsComeBackUnchanged)
{
    struct Case {
        const char* what;
        std::wstring xml;
    };
    // Insertion needs a closing tag with something before it. A topic written as a single empty
    // element has none, and a closing tag at position 0 closes nothing.
    const Case cases[] = {
        {"no closing topic tag", L"<ap:Topic/>"},
        {"the closing tag only at the very start", L"</ap:Topic><x/>"},
        {"empty", L""},
    };
    for (const Case& c : cases) {
        bool changed = false;
        EXPECT_EQ(InsertTopicInk(c.xml, L"a", L"b", changed), c.xml) << c.what;
        EXPECT_FALSE(changed) << c.what;
    }
    // A group whose end is missing or cut off is left alone, since removing up to a guessed end
    // could take other content along. Ink inside SubTopics belongs to the child and must stay when
    // the parent is cleaned.
    const Case removals[] = {
        {"no ink group", kTopicXml},
        {"an ink group that never closes", L"<ap:Topic><ap:InkGroup><ap:InkData>"},
        {"a closing ink group without its bracket", L"<ap:Topic><ap:InkGroup></ap:InkGroup"},
        {"ink only inside a subtopic", L"<ap:Topic><ap:SubTopics><ap:Topic><ap:InkGroup></ap:InkGroup>"
                                       L"</ap:Topic></ap:SubTopics></ap:Topic>"},
    };
    for (const Case& c : removals) {
        bool changed = false;
        EXPECT_EQ(RemoveTopicInk(c.xml, changed), c.xml) << c.what;
        EXPECT_FALSE(changed) << c.what;
    }
}

// A rebuild parses a topic's XML only when the quick check lets it through:
// whatever the check rules out must read as no ink.
TEST(TopicInkTest, OnlyATextWithAnInkStartTagIsParsedForInk)
{
    bool changed = false;
    std::wstring sketchOnly = InsertTopicInk(kTopicXml, L"SU5L", L"REVG", changed);
    // 14 is the length of "</ap:InkGroup>", so the erased range runs through the closing tag. What
    // remains is a topic with a sketch but no ink group.
    sketchOnly.erase(sketchOnly.find(L"<ap:InkGroup>"),
                     sketchOnly.find(L"</ap:InkGroup>") + 14 - sketchOnly.find(L"<ap:InkGroup>"));
    sketchOnly.replace(sketchOnly.find(L"<ap:OneInkSketch>"), 17, L"<ap:OneInkSketch xmlns:ap=\"http://a\">");
    struct Case {
        const char* what;
        std::wstring xml;
        bool mayHold;
    };
    // The check may err in one direction only. A subtopic's ink lets the text through although the
    // topic has none of its own, which costs just a parse; a false "no" would lose ink. Hence
    // hasInk is tested only where the check says no.
    const Case cases[] = {
        {"no ink", kTopicXml, false},
        {"ink and sketch", InsertTopicInk(kTopicXml, L"SU5L", L"", changed), true},
        {"a sketch whose tag declares a namespace", sketchOnly, true},
        {"the names only as text",
         L"<ap:Topic xmlns:ap=\"http://a\"><ap:Text PlainText=\"ap:InkGroup "
         L"ap:OneInkSketch\"/></ap:Topic>",
         false},
        {"ink of a subtopic only",
         L"<ap:Topic xmlns:ap=\"http://a\"><ap:SubTopics><ap:Topic><ap:InkGroup>"
         L"<ap:InkData>QUJD</ap:InkData></ap:InkGroup></ap:Topic></ap:SubTopics></ap:Topic>",
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MayHoldTopicInk(c.xml), c.mayHold) << c.what;
        TopicInkData ink;
        ASSERT_TRUE(ReadTopicInk(c.xml, ink)) << c.what;
        if (!c.mayHold) {
            EXPECT_FALSE(ink.hasInk) << c.what;
        }
    }
    // A sketch by itself counts as ink, so hasInk does not promise that the ink field is filled.
    TopicInkData sketch;
    ASSERT_TRUE(ReadTopicInk(sketchOnly, sketch));
    EXPECT_TRUE(sketch.hasInk);
    EXPECT_EQ(sketch.sketch, L"REVG");
}

// The topic's own ink follows its subtopics; blanks between the elements of an
// indented XML must not hide it or make it come from a child.
TEST(TopicInkTest, IndentedTopicXmlIsReadAsACompactOne)
{
    // These elements also lack the Dirty, OId and nil attributes that InsertTopicInk writes, so
    // the reader must not depend on them.
    const std::wstring indented = L"<ap:Topic xmlns:ap=\"http://a\" xmlns:cor=\"http://c\">\n"
                                  L"  <ap:InkGroup>\n    <ap:InkData>\n      <cor:Base64>QUJD</cor:Base64>\n"
                                  L"    </ap:InkData>\n  </ap:InkGroup>\n  <ap:OneInkSketch>\n    <ap:InkSketch>\n"
                                  L"      <ap:InkData>\n        <cor:Base64>REVG</cor:Base64>\n      </ap:InkData>\n"
                                  L"    </ap:InkSketch>\n  </ap:OneInkSketch>\n</ap:Topic>\n";
    TopicInkData ink;
    ASSERT_TRUE(ReadTopicInk(indented, ink));
    EXPECT_TRUE(ink.hasInk);
    EXPECT_EQ(ink.ink, L"QUJD");
    EXPECT_EQ(ink.sketch, L"REVG");
    // False means the text could not be parsed. A well-formed topic without ink returns true with
    // hasInk false.
    EXPECT_FALSE(ReadTopicInk(L"<ap:Topic", ink));
}

} // namespace
} // namespace rux::mm6adapter
