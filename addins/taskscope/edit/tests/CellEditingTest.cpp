// Typing into the project view's cells and what reaches the tasks.

#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/edit/CellWriteBack.h"
#include "addins/taskscope/edit/DurationInput.h"
#include "addins/taskscope/edit/ResourceCompletion.h"
#include "addins/taskscope/edit/tests/EditFixture.h"
#include "addins/taskscope/formatting/DateTexts.h"
#include "addins/taskscope/formatting/DurationTexts.h"
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/RowValues.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/oleaut/text/tests/LocaleScope.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/messages/VirtualKeys.h"

#include <cmath>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>

namespace rux::taskscope::tests {

namespace {

using CellEditingTest = EditFixture;
using Names = std::vector<std::wstring>;

// A null BSTR counts as an empty name, so callers can compare the result directly.
std::wstring NameOf(ITask* task)
{
    CComBSTR name;
    task->get_Name(&name);
    return name.m_str == nullptr ? L"" : name.m_str;
}

// Asks OnBeforeEditMode about cells of a group, a leaf, the blank row and the rows around them.
// The answer comes back in the cancel argument, where VARIANT_FALSE lets the edit go on.
TEST_F(CellEditingTest, WhichCellsMayBeEdited)
{
    CComPtr<ITask> group = AddTask(nullptr, L"Group");
    AddTask(group, L"Leaf");
    Bind();
    // The values are sheet rows: the group and its leaf fill rows 1 and 2, the blank row for a new
    // task is row 3, and row 4 lies below it.
    enum Kind { kGroup = 1, kLeaf = 2, kBlank = 3, kBelow = 4 };
    struct Case {
        LONG row;
        const wchar_t* column;
        bool percentPictures, priorityPictures, editable;
    };
    // On the leaf the two picture options are set to opposite values, which shows that Percent
    // Done and Priority each heed their own option alone. The group's refused columns, Priority
    // apart, are tried with pictures off, so the refusal cannot come from a picture option.
    const Case cases[] = {
        {kGroup, L"Task Name", true, true, true},
        {kGroup, L"Depend", true, true, true},
        {kGroup, L"Link", true, true, true},
        {kGroup, L"User4", true, true, true},
        {kGroup, L"Priority", true, true, false},
        {kGroup, L"Priority", false, false, true},
        {kGroup, L"Percent Done", false, false, false},
        {kGroup, L"Duration", false, false, false},
        {kGroup, L"Start Date", false, false, false},
        {kGroup, L"End Date", false, false, false},
        {kGroup, L"Resources", false, false, false},
        {kGroup, L"Cost", false, false, false},
        {kGroup, L"Note", false, false, false},
        {kGroup, L"Attachments", false, false, false},
        {kLeaf, L"Duration", true, true, true},
        {kLeaf, L"Start Date", true, true, true},
        {kLeaf, L"End Date", true, true, true},
        {kLeaf, L"Resources", true, true, true},
        {kLeaf, L"Percent Done", true, false, false},
        {kLeaf, L"Percent Done", false, true, true},
        {kLeaf, L"Priority", false, true, false},
        {kLeaf, L"Priority", true, false, true},
        {kLeaf, L"Cost", false, false, false},
        {kLeaf, L"Note", true, true, true},
        {kBlank, L"Task Name", true, true, true},
        {kBlank, L"Duration", false, false, false},
        {kBelow, L"Task Name", false, false, false},
        {0, L"Task Name", false, false, false},
    };
    for (const Case& c : cases) {
        shared.options.showPercentDoneAsImage = c.percentPictures;
        shared.options.showPriorityAsImage = c.priorityPictures;
        // The variant starts as "not cancelled" for each row, so a refusal must come from the call
        // itself.
        CComVariant cancel(false);
        ASSERT_EQ(OnBeforeEditMode(*context, Col(c.column), c.row, &cancel), S_OK);
        EXPECT_EQ(cancel.vt, VT_BOOL);
        EXPECT_EQ(cancel.boolVal == VARIANT_FALSE, c.editable)
            << "row " << c.row << ", column " << c.column << ", pictures " << c.percentPictures << c.priorityPictures;
    }
    // Column 0 is tried on the leaf's row, which has editable cells, so the refusal is due to the
    // column alone.
    CComVariant cancel(false);
    OnBeforeEditMode(*context, 0, kLeaf, &cancel);
    EXPECT_EQ(cancel.boolVal, VARIANT_TRUE) << "no column";
}

// Runs ParseDurationText over English texts, then over German unit names, then with hours as the
// display format. A text without a matching unit letter must take the default unit, which is read
// from the tree rather than assumed.
TEST_F(CellEditingTest, DurationTextsGiveANumberAndAUnitOrNothing)
{
    Bind();
    RuxDurationUnit fallback = duDay;
    tree->get_DefaultDurationUnit(&fallback);
    struct Case {
        const wchar_t* text;
        std::optional<double> value; // none: the text is no duration
        RuxDurationUnit unit;
    };
    // In "4q" no unit name starts with q, so the number is kept with the default unit. "3 days."
    // and "2d 4h" have something after the unit word and are refused whole. "1e39" fits a double
    // but becomes infinite as a float, which the parser also refuses.
    const Case english[] = {
        {L"3d", 3, duDay},
        {L"3 d", 3, duDay},
        {L"3 Days", 3, duDay},
        {L"2w", 2, duWeek},
        {L"5h", 5, duHour},
        {L"1.5m", 1.5, duMonth},
        {L"2y", 2, duYear},
        {L"12", 12, fallback},
        {L"4q", 4, fallback},
        {L"0", 0, fallback},
        {L"0 d", 0, duDay},
        {L"-0", 0, fallback},
        {L"-1", std::nullopt, fallback},
        {L"x", std::nullopt, fallback},
        {L"", std::nullopt, fallback},
        {L"  ", std::nullopt, fallback},
        {L"3 days.", std::nullopt, fallback},
        {L"2d 4h", std::nullopt, fallback},
        {L"1e400d", std::nullopt, fallback},
        {L"1e39", std::nullopt, fallback}, // beyond single precision
        {L"nan", std::nullopt, fallback},
        {L"inf h", std::nullopt, fallback},
    };
    for (const Case& c : english) {
        const std::optional<DurationInput> parsed = ParseDurationText(*context, c.text);
        // A wrong refusal or acceptance must stop the test here, since the lines below read the
        // parsed value.
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->unit, c.unit) << c.text;
        EXPECT_DOUBLE_EQ(parsed->days, ConvertDurationToDays(document.p, *c.value, c.unit)) << c.text;
        // -0.0 compares equal to 0.0, so the comparison above would let a negative zero through;
        // the sign bit is checked on its own.
        EXPECT_FALSE(std::signbit(parsed->days)) << c.text;
    }
    // Days are counted as 24 hours: two weeks of 40 working hours are 80 / 24, about 3.33.
    EXPECT_DOUBLE_EQ(ParseDurationText(*context, L"2w")->days, 2 * 40 / 24.0);

    // The unit letters come from the unit names of the language in use.
    document->translations = {{L"sDurUnitHour", L"Stunden"},
                              {L"sDurUnitDay", L"Tage"},
                              {L"sDurUnitWeek", L"Wochen"},
                              {L"sDurUnitMonth", L"Monate"},
                              {L"sDurUnitYear", L"Jahre"}};
    // The parser takes the names from the shared state, so new translations have no effect until
    // the names are loaded again.
    shared.unitNames = LoadDurationUnitNames(document);
    EXPECT_EQ(ParseDurationText(*context, L"3T")->unit, duDay);
    // The small w matches "Wochen" because both letters are raised to upper case before they are
    // compared.
    EXPECT_EQ(ParseDurationText(*context, L"2 wochen")->unit, duWeek);
    EXPECT_EQ(ParseDurationText(*context, L"1J")->unit, duYear);
    // None of the German names starts with D, so "3d" falls back to the default unit although it
    // meant days above.
    EXPECT_EQ(ParseDurationText(*context, L"3d")->unit, fallback);
    // The display format is looked at before the tree's default, so a bare number now counts as
    // hours.
    shared.options.durationFormat = kDurationHours;
    EXPECT_EQ(ParseDurationText(*context, L"12")->unit, duHour)
        << "hours are the default while durations show as hours";
}

// Under a user's decimal comma the cells show durations with the comma, and a shown duration typed back
// is the same duration.
TEST_F(CellEditingTest, ShownDurationsTypedBackUnderADecimalCommaAreThemselves)
{
    // The scope must be active before anything is formatted or parsed; without a decimal comma in
    // force the expected texts below could not match.
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    Bind();
    // The names stand in the order of the unit values, because the parser uses the unit itself as
    // the index into them.
    const DurationUnitNames names{CComBSTR(L"hours"), CComBSTR(L"days"), CComBSTR(L"weeks"), CComBSTR(L"months"),
                                  CComBSTR(L"years")};
    shared.unitNames = names;
    struct Case {
        double value;
        RuxDurationUnit unit;
        LONG form;
        const wchar_t* shown;
    } cases[] = {
        {2.5, duDay, kDurationFull, L"2,5 days"},
        {0.25, duWeek, kDurationFull, L"0,25 weeks"},
        {1.5, duMonth, kDurationShort, L"1,5 m"},
        {3, duHour, kDurationFull, L"3 hours"},
    };
    // Each value makes the full round: number to days, days to shown text, and that text back to
    // days and unit. The short form ends in a single letter, the full form in a whole word, and
    // both must lead to the same unit.
    for (const Case& c : cases) {
        const double days = ConvertDurationToDays(document.p, c.value, c.unit);
        const std::wstring shown(FormatDuration(document.p, days, c.unit, c.form, names).m_str);
        EXPECT_EQ(shown, c.shown);
        const std::optional<DurationInput> typed = ParseDurationText(*context, shown);
        ASSERT_TRUE(typed) << c.value;
        EXPECT_EQ(typed->unit, c.unit) << c.value;
        // The way back passes through text and single precision, so the days are compared with a
        // tolerance.
        EXPECT_NEAR(typed->days, days, 1e-6) << c.value;
    }
}

// A German user's duration typed into the view is read whole: a point before other than three digits is a
// decimal mark too, grouping points part the thousands, and a text that is no number with a unit is refused as
// any such text is, never read in part.
TEST_F(CellEditingTest, UnderADecimalCommaATypedDurationIsReadWholeOrRefused)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    CComPtr<ITask> task = AddTask(nullptr, L"Task");
    Bind();
    RuxDurationUnit fallback = duDay;
    tree->get_DefaultDurationUnit(&fallback);
    // The rows run in order on one task. The last two are refused and expect the 2.5 weeks typed
    // just before them, so moving a row changes what they must expect. In "1.234,5 h" the point
    // stands before three digits and parts thousands, which gives 1234.5.
    const struct {
        const wchar_t* text;
        double value;
        RuxDurationUnit unit;
    } cases[] = {
        {L"2.5", 2.5, fallback}, {L"2.5d", 2.5, duDay},   {L"1.234,5 h", 1234.5, duHour},
        {L"2,5 w", 2.5, duWeek}, {L"2.5.1", 2.5, duWeek}, // refused: the duration typed before stays
        {L"2,5,1", 2.5, duWeek},
    };
    for (const auto& c : cases) {
        const std::string text(c.text, c.text + std::wcslen(c.text));
        // A refused text also returns S_OK, so only the task's values tell whether it was taken.
        ASSERT_EQ(Type(L"Duration", 1, c.text), S_OK) << text;
        // The starting values match none of the cases, so a getter that writes nothing cannot pass
        // for a result.
        double days = -1;
        RuxDurationUnit unit = duYear;
        task->get_Duration(&days);
        task->get_DurationUnit(&unit);
        // The numbers in the table are exact in single precision, through which the parser passes
        // them, so the tolerance can be this narrow.
        EXPECT_NEAR(days, ConvertDurationToDays(document.p, c.value, c.unit), 1e-9) << text;
        EXPECT_EQ(unit, c.unit) << text;
    }
}

// An empty Duration, or one that is no number with at most one unit word, keeps the duration, which the cell
// shows again; only a text that reads as 0 makes a milestone.
TEST_F(CellEditingTest, AnEmptyOrUnreadableDurationKeepsTheDurationAndOnlyZeroMakesAMilestone)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Task");
    Bind();
    // Three working days of 8 hours are 24 hours, which is 1 in the 24-hour days that the task
    // stores.
    const double threeDays = 1; // of 8 hours
    const struct {
        const wchar_t* text;
        double days;
    } cases[] = {
        {L"3 days.", threeDays},
        {L"2d 4h", threeDays},
        {L"abc", threeDays},
        {L"", threeDays},
        {L"-1", threeDays},
        {L"0", 0},
        {L"0 d", 0},
    };
    for (const auto& c : cases) {
        const std::string text(c.text, c.text + std::wcslen(c.text));
        // Unit and duration are set back before each text, so the cases do not depend on one
        // another or on their order.
        ASSERT_EQ(task->put_DurationUnit(duDay), S_OK);
        ASSERT_EQ(task->put_Duration(threeDays), S_OK);
        ASSERT_EQ(Type(L"Duration", 1, c.text), S_OK) << text;
        double days = -1;
        VARIANT_BOOL milestone = VARIANT_FALSE;
        task->get_Duration(&days);
        task->get_IsMilestone(&milestone);
        EXPECT_DOUBLE_EQ(days, c.days) << text;
        // The milestone flag must follow the duration: it is set for the two texts that read as 0
        // and stays off for the refused ones.
        EXPECT_EQ(milestone != VARIANT_FALSE, c.days == 0) << text;
        // After a refusal the cell must show the task's own duration again, not the text that was
        // typed.
        EXPECT_EQ(Cell(L"Duration", 1), std::wstring(DurationText(*context, task).m_str)) << text;
    }
}

// A Depend text is read whole: row numbers with at most one type code before or after each, separated by
// ";" or ","; a bare number links finish-to-start. A token not read whole, or a link the plan refuses,
// leaves every link as it was and is named.
TEST_F(CellEditingTest, DependTextsLinkTheTasksOfTheirRowsOrChangeNoLink)
{
    // Five tasks give rows 1 to 5. The links are typed into row 4, so 4 names the task itself and
    // 7 names no row.
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
        AddTask(nullptr, name);
    Bind();
    // Fifty thousand repeats of one row number must come down to a single link, which the table
    // expects as "FS1".
    std::wstring many;
    for (int at = 0; at < 50000; ++at)
        many += L"1;";
    struct Case {
        std::wstring text, shown, refused;
    };
    // Where a text is refused, the shown links are the "FS1" that was set beforehand. "2; FS2"
    // names one link twice with the same type and is accepted, while "2; SS2" asks for two types
    // between the same tasks. In "x; SS1" the second token is valid, yet the link must not change
    // its type.
    const Case cases[] = {
        {L"FS2; SS5", L"FS2; SS5", L""},
        {L"3", L"FS3", L""},
        {L"2FS", L"FS2", L""},
        {L"2 FF", L"FF2", L""},
        {L"FF 1;SF 2", L"FF1; SF2", L""},
        {L"1,2", L"FS1; FS2", L""},
        {L"SS1", L"SS1", L""}, // a kept link takes the new type
        {L" FS2 ;; ", L"FS2", L""},
        {L"2; FS2", L"FS2", L""},
        {L"", L"", L""},
        {many, L"FS1", L""},
        {L"3FS+2d", L"FS1", L"3FS+2d"}, // a lag
        {L"FS2;7", L"FS1", L"7"},       // beyond the sheet
        {L"FS0", L"FS1", L"FS0"},
        {L"fs2", L"FS1", L"fs2"}, // codes as the cell shows them
        {L"XY2", L"FS1", L"XY2"},
        {L"FS2FS", L"FS1", L"FS2FS"},
        {L"2; SS2", L"FS1", L"SS2"},
        {L"x; SS1", L"FS1", L"x"},
        {L"FS-1", L"FS1", L"FS-1"},
        {L"SS99999999999999999999", L"FS1", L"SS99999999999999999999"},
        {L"5; 4", L"FS1", L"4"}, // the task itself: the link to 5 is not made either
    };
    for (const Case& c : cases) {
        // The trace is cut to 20 characters, which keeps the very long text out of a failure
        // message.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.begin() + std::min<std::size_t>(c.text.size(), 20)));
        // Every case starts from the same single link, so a refused text has something to leave
        // unchanged.
        ASSERT_EQ(Type(L"Depend", 4, L"FS1"), S_OK);
        // Clears the word of the case before, so that a word found afterwards belongs to this
        // text.
        edit.refusalWord.clear();
        ASSERT_EQ(Type(L"Depend", 4, c.text), S_OK);
        EXPECT_EQ(Cell(L"Depend", 4), c.shown);
        // The refusal word is built from the column's heading, read from row 0, and the refused
        // token in quotes, not the whole text.
        if (c.refused.empty())
            EXPECT_EQ(edit.refusalWord, L"");
        else
            EXPECT_EQ(edit.refusalWord, Cell(L"Depend", 0) + L": \"" + c.refused + L"\"");
    }
}

// Types three texts one after the other into a task that starts with Drill and Mixer, and checks
// after each which resources it holds.
TEST_F(CellEditingTest, ResourcesTextsAssignTheNamedResourcesCreatingUnknownOnes)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Pour");
    CComPtr<IResource> mixer = AddResource(L"Mixer");
    Assign(task, AddResource(L"Drill"));
    Assign(task, mixer);
    Bind();
    // Blanks around the names and the empty piece between the semicolons are dropped, which leaves
    // Crane and Drill.
    ASSERT_EQ(Type(L"Resources", 1, L" Crane ; Drill;; "), S_OK);
    // Drill comes first although Crane was typed first: a kept assignment stays in its place and
    // new ones are added behind it.
    EXPECT_EQ(ResourceNames(task), (Names{L"Drill", L"Crane"}));
    CComPtr<IResource> crane;
    ASSERT_EQ(resources->ItemByName(CComBSTR(L"Crane"), &crane), S_OK);
    CComBSTR unit;
    crane->get_Unit(&unit);
    // Crane was unknown, so it was created with the document's translation of the flat unit.
    EXPECT_STREQ(unit.m_str, L"Flat");
    CComBSTR mixerName;
    EXPECT_EQ(mixer->get_Name(&mixerName), S_OK) << "an unassigned resource stays in the document";

    // "crane" differs from the existing "Crane" in case alone and still becomes a resource of its
    // own.
    ASSERT_EQ(Type(L"Resources", 1, L"Mixer;Mixer; crane"), S_OK);
    EXPECT_EQ(ResourceNames(task), (Names{L"Mixer", L"crane"})) << "names are compared exactly; one assignment each";
    // Blanks alone give no name at all, so the task loses its assignments.
    ASSERT_EQ(Type(L"Resources", 1, L"  "), S_OK);
    EXPECT_EQ(ResourceNames(task), Names{});
}

// Checks that a typed name leads to the resource that bears it now, after renames the view heard
// of, renames it did not hear of, and a deletion.
TEST_F(CellEditingTest, ResourcesNamesFindTheirResourceAfterRenamesAndDeletions)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Pour");
    CComPtr<IResource> crane = AddResource(L"Crane");
    CComPtr<IResource> drill = AddResource(L"Drill");
    // The blanks around this name do not count in the search, so two resources answer to "Drill"
    // and the later one is expected.
    CComPtr<IResource> laterDrill = AddResource(L" Drill ");
    Bind();
    const auto idOf = [](IResource* resource) {
        LONG id = 0;
        resource->get_ID(&id);
        return id;
    };
    // Takes the task's first assignment and gives null when there is none, which the steps below
    // catch with ASSERT_NE.
    const auto assigned = [&] {
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        task->get_Resources(&assignments);
        if (assignments)
            assignments->Item(0, &assignment);
        if (assignment)
            assignment->get_Resource(&resource);
        return resource;
    };
    const auto resourceCount = [&] {
        LONG count = 0;
        resources->get_Count(&count);
        return count;
    };
    // With told set to false the view gets no notice of the new name, so the search must not rely
    // on the old one.
    const auto rename = [&](IResource* resource, const wchar_t* name, bool told) {
        ASSERT_EQ(resource->put_Name(CComBSTR(name)), S_OK);
        if (told)
            OnResourceUpdate(*context, idOf(resource), rpName);
    };
    // The ID is read while the resource still exists, since the last step deletes it by this ID.
    const LONG laterDrillId = idOf(laterDrill);
    struct Step {
        std::function<void()> before;
        const wchar_t* typed;
        IResource* expected; // null: a new resource of that name
    };
    // The steps build on each other. The first resource goes from Crane to Hoist, Lift and Jib,
    // and a name it has given up must create a new resource instead of leading back to it. Once
    // the later Drill is deleted, the earlier one is found.
    const Step steps[] = {
        {[] {}, L"Drill", laterDrill},
        {[] {}, L"Crane", crane},
        {[&] { rename(crane, L"Hoist", true); }, L"Hoist", crane},
        {[] {}, L"Crane", nullptr},
        {[&] { rename(crane, L"Lift", false); }, L"Hoist", nullptr},
        {[&] { rename(crane, L"Jib", false); }, L"Jib", crane},
        {[&] { resources->Delete(laterDrillId); }, L"Drill", drill},
    };
    for (const Step& step : steps) {
        step.before();
        // The assignments are emptied first, so the typed name is searched for anew and the result
        // is at index 0.
        ASSERT_EQ(Type(L"Resources", 1, L""), S_OK);
        // Counted after the emptying, so that any difference comes from the name typed next.
        const LONG before = resourceCount();
        ASSERT_EQ(Type(L"Resources", 1, step.typed), S_OK);
        CComPtr<IResource> now = assigned();
        ASSERT_NE(now, nullptr) << step.typed;
        if (step.expected != nullptr) {
            EXPECT_EQ(idOf(now), idOf(step.expected)) << step.typed;
            // An unchanged count shows that the existing resource was used and no second one of
            // the same name was made.
            EXPECT_EQ(resourceCount(), before) << step.typed;
        } else {
            CComBSTR name;
            now->get_Name(&name);
            EXPECT_STREQ(name.m_str, step.typed);
            // Exactly one more resource is expected, so the name was neither matched to an old one
            // nor created twice.
            EXPECT_EQ(resourceCount(), before + 1) << step.typed;
        }
    }
}

// A name typed into the blank row must join the list of the task shown directly above it. With A1
// above, that is A's subtasks; once A is collapsed, it is the root list.
TEST_F(CellEditingTest, ANameUnderTheLastRowBecomesASiblingOfTheTaskShownAbove)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> a1 = AddTask(a, L"A1");
    Bind();
    CComPtr<ITasks> subtasks;
    a->get_Subtasks(&subtasks);
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);

    ASSERT_EQ(Type(L"Task Name", 3, L""), S_OK);
    EXPECT_EQ(Count(subtasks), 1) << "an empty name creates nothing";
    ASSERT_EQ(Type(L"Task Name", 3, L"A2"), S_OK);
    ASSERT_EQ(Count(subtasks), 2);
    CComPtr<ITask> added;
    // Items count from 0, so index 1 is the task just added behind A1.
    subtasks->Item(1, &added);
    EXPECT_EQ(NameOf(added), L"A2");
    EXPECT_EQ(Cell(L"Task Name", 3), L"") << "the blank row is emptied";

    // Under a collapsed group the group's own row is the one shown above.
    a->put_Collapsed(VARIANT_TRUE);
    // The view is loaded again here, because the group was collapsed directly in the model.
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    // The two hidden subtasks still count as rows, so the blank row is 4.
    ASSERT_EQ(context->rows.Count(), 3);
    ASSERT_EQ(Type(L"Task Name", 4, L"B"), S_OK);
    // B joins A in the root list although the rows directly above it belong to A's hidden
    // subtasks.
    EXPECT_EQ(Count(roots), 2);
    EXPECT_EQ(Count(subtasks), 2);
}

// Calls OnEditMode directly to tell entering a cell, with mode 1 and no change, from leaving it,
// with mode 0 and a change. Only the second may create a task.
TEST_F(CellEditingTest, ANameOnAnEmptySheetIsARootTaskAndEnteringTheBlankRowCreatesNothing)
{
    Bind();
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    const LONG name = Col(L"Task Name");
    // The text stands in the name cell before the edit starts, so creating a task on entry would
    // show in the root count.
    Put(L"Task Name", 1, L"Stale");
    ASSERT_EQ(OnEditMode(*context, edit, name, 1, 1, false), S_OK);
    EXPECT_EQ(Count(roots), 0) << "entering edit mode is no commit";
    Put(L"Duration", 1, L"3d");
    ASSERT_EQ(OnEditMode(*context, edit, Col(L"Duration"), 1, 1, false), S_OK);
    EXPECT_EQ(Cell(L"Duration", 1), L"") << "other cells of the blank row hold nothing";
    // The same text is now taken as a finished edit and becomes the first root task.
    ASSERT_EQ(OnEditMode(*context, edit, name, 1, 0, true), S_OK);
    ASSERT_EQ(Count(roots), 1);
    CComPtr<ITask> added;
    roots->Item(0, &added);
    EXPECT_EQ(NameOf(added), L"Stale");

    // A name of any length is the model's to take or refuse.
    const std::wstring longName(100000, L'n');
    // The view is told of the added task first, which makes row 2 the blank row for the next name.
    ASSERT_EQ(OnTaskNew(*context, IdOf(added)), S_OK);
    // The result of the typing is left unchecked; what counts is that a name of 100,000 characters
    // causes no fatal failure.
    EXPECT_NO_FATAL_FAILURE(Type(L"Task Name", 2, longName));
}

// Types into one task column by column. Texts that cannot be read must leave the last good value,
// so later checks rely on earlier entries.
TEST_F(CellEditingTest, TypedValuesReachTheTaskAndTextsThatAreNoValueChangeNothing)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Task");
    Bind();
    ASSERT_EQ(Type(L"Task Name", 1, L"Renamed"), S_OK);
    EXPECT_EQ(NameOf(task), L"Renamed");
    ASSERT_EQ(Type(L"Duration", 1, L"3w"), S_OK);
    RuxDurationUnit unit = duHour;
    double days = 0;
    task->get_DurationUnit(&unit);
    task->get_Duration(&days);
    EXPECT_EQ(unit, duWeek);
    // Three weeks of 40 working hours are 120 hours, or 5 days of 24 hours.
    EXPECT_DOUBLE_EQ(days, 3 * 40 / 24.0);
    // Only the first letter of the unit word is compared, so the misspelt word still means weeks.
    ASSERT_EQ(Type(L"Duration", 1, L"3 wekes"), S_OK);
    task->get_Duration(&days);
    EXPECT_DOUBLE_EQ(days, 3 * 40 / 24.0) << "a letter that starts a unit name keeps the number";
    ASSERT_EQ(Type(L"Duration", 1, L"three"), S_OK);
    task->get_Duration(&days);
    EXPECT_DOUBLE_EQ(days, 3 * 40 / 24.0) << "a typo leaves the duration as it was";

    struct Case {
        const wchar_t* column;
        const wchar_t* text;
        LONG percent;
        LONG priority;
    };
    // Values carry over from row to row: the 50 percent of the first row must survive the refused
    // texts, and so must priority 7. Each row checks both values, so a write to the wrong one
    // shows as well.
    const Case cases[] = {
        {L"Percent Done", L"50%", 50, 0},   {L"Percent Done", L"abc", 50, 0},     {L"Percent Done", L"nan", 50, 0},
        {L"Percent Done", L"1e300", 50, 0}, {L"Percent Done", L"-1e300", 50, 0},  {L"Priority", L"7", 50, 7},
        {L"Priority", L"x", 50, 7},         {L"Priority", L"99999999999", 50, 7},
    };
    for (const Case& c : cases) {
        Type(c.column, 1, c.text); // a value beyond the range is the model's to refuse
        LONG percent = -1;
        RuxPriority priority = prNone;
        task->get_PercentComplete(&percent);
        task->get_Priority(&priority);
        EXPECT_EQ(percent, c.percent) << c.text;
        EXPECT_EQ(priority, c.priority) << c.text;
    }
    ASSERT_EQ(Type(L"User2", 1, L"site"), S_OK);
    CComBSTR user;
    // User properties count from 0, so the User2 column is property 1.
    task->get_UserProperty(1, &user);
    EXPECT_STREQ(user.m_str, L"site");
}

// Types a German date with a time, then texts that are no date, and expects the stored day to
// survive them.
TEST_F(CellEditingTest, DatesAreReadInTheUserLocaleAndAnUnreadableDateIsShownAgain)
{
    rux::test::LocaleScope german(rux::test::GermanProfile());
    CComPtr<ITask> task = AddTask(nullptr, L"Task");
    Bind();
    ASSERT_EQ(Type(L"Start Date", 1, L"24.12.2026 15:30"), S_OK);
    DATE start = 0;
    task->get_StartDate(&start);
    EXPECT_EQ(start, CalendarDay(2026, 12, 24)) << "the time of day is cut off";
    // The year 10000 lies beyond the range of a DATE, the second text has a letter after the year,
    // and the third is a plain word.
    for (const wchar_t* text : {L"31.12.10000", L"12/24/2026x", L"soon"}) {
        ASSERT_EQ(Type(L"Start Date", 1, text), S_OK) << text;
        task->get_StartDate(&start);
        EXPECT_EQ(start, CalendarDay(2026, 12, 24)) << text;
        // The cell must show the stored date in the document's format again instead of the refused
        // text.
        EXPECT_EQ(Cell(L"Start Date", 1), std::wstring(FormatTaskDate(document, start).m_str)) << text;
    }
}

// Under English and German settings and in each of the document's date formats, a date is read in the
// order its cell shows it: the shown text with only its year changed moves the date by that year alone,
// a day beyond 12 is read, and a text that is no whole date in that order changes nothing and is named.
TEST_F(CellEditingTest, ADateIsReadInTheOrderItsCellShowsItOrRefused)
{
    // One task serves all combinations of locale, format and day, since its date is set anew at
    // the start of each.
    CComPtr<ITask> task = AddTask(nullptr, L"Task");
    Bind();
    const rux::LocaleProfile profiles[] = {rux::EnglishUnitedStatesProfile(), rux::test::GermanProfile()};
    for (const rux::LocaleProfile& profile : profiles) {
        rux::test::LocaleScope locale(profile);
        for (const LONG format : {1L, 2L, 3L, 99L}) {
            document->dateFormat = format;
            // The 5th of March turns into the 3rd of May when day and month are swapped, which the
            // result reveals. The 25th cannot be a month, so a swapped reading would have to
            // refuse it.
            for (const int day : {5, 25}) {
                SCOPED_TRACE(testing::Message()
                             << "format " << format << ", locale date "
                             << std::string(profile.shortDatePattern.begin(), profile.shortDatePattern.end())
                             << ", day " << day);
                ASSERT_EQ(task->put_StartDate(CalendarDay(2030, 3, day)), S_OK);
                // The date was set directly in the model, so the cell has to be drawn again before
                // its text is read.
                ShowTaskCell(*context, L"Start Date", task);
                const std::wstring shown = Cell(L"Start Date", 1);
                ASSERT_EQ(shown, std::wstring(FormatDateAs(format, CalendarDay(2030, 3, day)).m_str));
                std::wstring typed = shown;
                // Only the year is replaced, so the typed text keeps the format's order and
                // separators. This needs a four-digit year in the shown text; if it were not
                // found, replace would throw.
                typed.replace(typed.find(L"2030"), 4, L"2031");
                // The refusals of the round before leave a word behind, which would fail the check
                // for an empty one below.
                edit.refusalWord.clear();
                ASSERT_EQ(Type(L"Start Date", 1, typed), S_OK);
                DATE start = 0;
                task->get_StartDate(&start);
                EXPECT_EQ(start, CalendarDay(2031, 3, day)) << typed;
                EXPECT_EQ(edit.refusalWord, L"");
                // The texts lack a part, have one too many, or hold no date at all. An empty text
                // is refused too.
                for (const wchar_t* refused : {L"2,5", L"5.3.", L"abc", L"", L"1.2.3.4"}) {
                    ASSERT_EQ(Type(L"Start Date", 1, refused), S_OK);
                    task->get_StartDate(&start);
                    EXPECT_EQ(start, CalendarDay(2031, 3, day)) << refused;
                    EXPECT_EQ(Cell(L"Start Date", 1), std::wstring(FormatDateAs(format, start).m_str)) << refused;
                    // Even the empty text is named, as an empty pair of quotes after the column's
                    // heading.
                    EXPECT_EQ(edit.refusalWord, Cell(L"Start Date", 0) + L": \"" + refused + L"\"");
                }
            }
        }
    }
}

// With progress shown as pictures, the edit's result is read from the cell's picture. A picture
// outside the percent set must leave the progress alone, and one from the set must change it.
TEST_F(CellEditingTest, APictureThatIsNoPercentStepWritesNoProgress)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Task");
    task->put_PercentComplete(50);
    shared.options.showPercentDoneAsImage = true;
    Bind();
    // The test needs a picture that stands for no percentage and takes one from the note pictures,
    // so that list must not be empty.
    ASSERT_FALSE(shared.pictures.note.empty());
    // The picture is put into the operation cell, so column and row have to be set beforehand.
    context->sheet->put_Col(Col(L"Percent Done"));
    context->sheet->put_Row(1);
    context->sheet->put_TypePictPicture(shared.pictures.note.back());
    ASSERT_EQ(OnEditMode(*context, edit, Col(L"Percent Done"), 1, 0, true), S_OK);
    LONG percent = 0;
    task->get_PercentComplete(&percent);
    EXPECT_EQ(percent, 50);
    // The cell is pointed at again, so the second picture goes to the same place whatever the
    // handler did.
    context->sheet->put_Col(Col(L"Percent Done"));
    context->sheet->put_Row(1);
    // The percent picture at index 2 stands for 25 percent, which differs from the 50 set at the
    // start.
    context->sheet->put_TypePictPicture(shared.pictures.percent.at(2));
    ASSERT_EQ(OnEditMode(*context, edit, Col(L"Percent Done"), 1, 0, true), S_OK);
    task->get_PercentComplete(&percent);
    EXPECT_EQ(percent, 25);
}

// Row 2 is hidden under the collapsed group, so an edit ended in row 1 must lead to row 3. In the
// sheet's last row there is nowhere to go, and the active cell stays.
TEST_F(CellEditingTest, AfterAnEditTheActiveCellGoesToTheNextShownRowOrStays)
{
    CComPtr<ITask> group = AddTask(nullptr, L"Group");
    AddTask(group, L"Hidden");
    AddTask(nullptr, L"Last");
    group->put_Collapsed(VARIANT_TRUE);
    Bind();
    // Without a hidden row in between, the jump from 1 to 3 would prove nothing.
    ASSERT_TRUE(Hidden(2));
    LONG row = 0;
    ASSERT_EQ(Type(L"User1", 1, L"x"), S_OK);
    context->sheet->get_ActiveRow(&row);
    EXPECT_EQ(row, 3);
    LONG maxRows = 0;
    context->sheet->get_MaxRows(&maxRows);
    // The last row of the sheet is made active by hand, and the edit is then ended there through
    // OnEditMode.
    context->sheet->SetActiveCell(Col(L"User1"), maxRows);
    ASSERT_EQ(OnEditMode(*context, edit, Col(L"User1"), maxRows, 0, true), S_OK);
    context->sheet->get_ActiveRow(&row);
    EXPECT_EQ(row, maxRows);
}

// An edit ended by Tab leaves the active cell where it is, for the sheet's own move one cell to the right.
TEST_F(CellEditingTest, AnEditEndedByTabStaysInItsRowForTheMoveToTheRight)
{
    AddTask(nullptr, L"First");
    AddTask(nullptr, L"Second");
    Bind();
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    struct Case {
        const wchar_t* column;
        LONG row;
        const wchar_t* text;
    };
    // One case lies in a row with another task below it, the other in the name column of the last
    // task, where moving down would reach the blank row.
    for (const Case& c : {Case{L"User1", 1, L"x"}, Case{L"Task Name", 2, L"Second one"}}) {
        context->sheet->SetActiveCell(Col(c.column), c.row);
        VARIANT_BOOL handled = VARIANT_FALSE;
        // The Tab is offered to the key handler before the edit ends, because the handler stores
        // it as the last key. With no list open it is not marked as handled.
        ASSERT_EQ(OnHandleKeyDown(*context, edit, VK_TAB, &handled), S_OK);
        EXPECT_EQ(handled, VARIANT_FALSE);
        ASSERT_EQ(Type(c.column, c.row, c.text), S_OK);
        LONG row = 0;
        LONG col = 0;
        context->sheet->get_ActiveRow(&row);
        context->sheet->get_ActiveCol(&col);
        EXPECT_EQ(row, c.row) << c.column;
        EXPECT_EQ(col, Col(c.column)) << c.column;
    }
    // Leaving the last task's name by Tab must not create a task in the blank row.
    EXPECT_EQ(Count(roots), 2);
    // The next edit, ended by Enter, moves down again.
    ASSERT_EQ(Type(L"User1", 1, L"y"), S_OK);
    LONG row = 0;
    context->sheet->get_ActiveRow(&row);
    // The Tab of the earlier edits must not carry over; if it did, the active cell would still be
    // in row 1.
    EXPECT_EQ(row, 2);
}

// Entering a name cell works on that cell through the sheet's operation cell, which other code may
// be using at the time.
TEST_F(CellEditingTest, EnteringTheNameCellShowsThePlainNameAndTheOperationCellIsKept)
{
    CComPtr<ITask> group = AddTask(nullptr, L"Group");
    AddTask(group, L"Child");
    Bind();
    // Column 5 and row 7 are a cell other than the one edited, so a handler that did not put the
    // position back would be noticed below.
    context->sheet->put_Col(5);
    context->sheet->put_Row(7);
    ASSERT_EQ(OnEditMode(*context, edit, Col(L"Task Name"), 2, 1, false), S_OK);
    EXPECT_EQ(Cell(L"Task Name", 2), L"Child");
    LONG col = 0, row = 0;
    context->sheet->get_Col(&col);
    context->sheet->get_Row(&row);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, 7);
}

// Follows a Resources cell that was turned into a list: the pick joins the names held before, and
// leaving the cell turns it back into an edit cell.
TEST_F(CellEditingTest, AListCellAppendsThePickToTheNamesItHeldAndLeavingMakesItAnEditCellAgain)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Task");
    AddTask(nullptr, L"Next");
    AddResource(L"Crane");
    AddResource(L"Drill");
    Bind();
    const LONG resourcesCol = Col(L"Resources");
    // The names from before are kept in the context, because the list cell itself holds only the
    // pick.
    context->pendingResourcesText = L"Crane";
    context->sheet->put_Col(resourcesCol);
    context->sheet->put_Row(1);
    // The type of the cell decides the outcome: in an edit cell the text "Drill" would replace
    // Crane instead of joining it.
    context->sheet->put_CellType(CellTypeComboBox);
    ASSERT_EQ(Type(L"Resources", 1, L"Drill"), S_OK);
    EXPECT_EQ(ResourceNames(task), (Names{L"Crane", L"Drill"}));
    // The kept names must be cleared once used, or a later pick would bring them in again.
    EXPECT_EQ(context->pendingResourcesText, L"");
    ASSERT_EQ(OnLeaveCell(*context, edit, resourcesCol, 1, resourcesCol, 2), S_OK);
    EXPECT_EQ(TypeOf(L"Resources", 1), CellTypeEdit);
    LONG row = 0;
    context->sheet->get_ActiveRow(&row);
    // Ending the edit moved the active cell on to the second task, and leaving the cell did not
    // move it further.
    EXPECT_EQ(row, 2);
}

// In a sortable view typing must change no task and create none, whether in a task's row or the
// blank row.
TEST_F(CellEditingTest, ASortableViewWritesNothingBack)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Task");
    document->sortable = true;
    Bind();
    // Makes sure the option reached the context; otherwise the checks below would be testing an
    // ordinary view.
    ASSERT_TRUE(context->sortable);
    // The call still succeeds, so only the unchanged name shows that the text was not written.
    ASSERT_EQ(Type(L"Task Name", 1, L"Renamed"), S_OK);
    EXPECT_EQ(NameOf(task), L"Task");
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    ASSERT_EQ(Type(L"Task Name", 2, L"New"), S_OK);
    // The count stays at the one task from the start, so the name in the blank row created
    // nothing.
    EXPECT_EQ(Count(roots), 1);
}

} // namespace

} // namespace rux::taskscope::tests
