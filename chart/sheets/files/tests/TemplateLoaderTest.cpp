/*
 * Checks TemplateLoader from the outside: XML text is zipped into a package in a temporary folder,
 * loaded into a control double, and the resulting model is read back through its COM interfaces.
 * Add builds the tasks that exist beforehand, Load or Package supplies the template, and Find and
 * the name lists inspect the outcome. The tests cover where tasks are inserted, how dates shift,
 * resources and links with undo, very deep nesting, and packages that must be refused.
 */
#include "chart/sheets/files/tests/FileTestSupport.h"
#include "chart/sheets/files/tests/FilesControlDouble.h"

#include "chart/model/undo/RuxUndoManager.h"
#include "chart/sheets/files/TemplateLoader.h"
#include "platform/base/TextEncoding.h"
#include "platform/zip/ZipWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using rux::model::IdOf;
using rux::model::RuxUndoManager;

namespace rux::sheets {

namespace {

// Dates are OLE Automation day numbers, counted from 30 December 1899, with the time of day as the
// fraction. Friday plus 3 is therefore Monday, 39188.
constexpr double Fri13 = 39185; // Friday 13 April 2007
constexpr double Wed18 = 39190;

// A null BSTR counts as an empty string, while building a std::wstring from a null pointer is
// undefined, hence the test.
std::wstring Text(BSTR text)
{
    return text ? std::wstring(text) : std::wstring();
}

// FF FE is the UTF-16 little-endian byte order mark. Each char is widened on its own, so the XML
// must be plain ASCII; a multi-byte UTF-8 sequence would come out as several wrong characters.
std::vector<std::uint8_t> Utf16WithMark(const std::string& xml)
{
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const auto body = rux::Utf16LeFromWide(std::wstring(xml.begin(), xml.end()));
    bytes.insert(bytes.end(), body->begin(), body->end());
    return bytes;
}

class TemplateLoaderTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    CComPtr<FilesControlDouble> control{new FilesControlDouble};

    // The undo manager is a singleton that outlives the fixture, so steps left here would be
    // counted by a later test. The destructor body runs before the members are destroyed, so the
    // steps go while the control is still held.
    ~TemplateLoaderTest() override { RuxUndoManager::Instance().Clear(); }

    // Each call writes to the same path, so a package has to be loaded before the next one is
    // made. The picture entry comes first, which means the loader must find the document by its
    // name and not by its position.
    std::filesystem::path Package(const std::vector<std::uint8_t>& document, const char* entry = "Document.xml")
    {
        const std::filesystem::path file = folder / "template.gtp";
        rux::zip::ZipWriter zip;
        EXPECT_TRUE(zip.Create(file));
        EXPECT_TRUE(zip.AddEntry("picture.png", std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_TRUE(zip.AddEntry(entry, document));
        EXPECT_TRUE(zip.Commit());
        return file;
    }

    // Start date and insertion flag are set before Load, since they decide where the tasks go and
    // how far their dates move.
    HRESULT Load(const std::string& xml, DATE start = Wed18, bool below = false)
    {
        TemplateLoader loader(control);
        loader.SetStartDate(start);
        loader.SetBelowSelectedTask(below);
        return loader.Load(Package(Utf16WithMark(xml)));
    }

    CComPtr<ITask> Add(const wchar_t* name, ITask* parent = nullptr)
    {
        CComPtr<ITasks> list;
        if (parent != nullptr)
            parent->get_Subtasks(&list);
        else
            control->model->Tree().get_RootTasks(&list);
        CComPtr<ITask> task;
        // The index -1 appends, so tasks appear in the order they were added; the expected name
        // lists depend on that.
        EXPECT_EQ(list->Add(-1, CComBSTR(name), &task), S_OK);
        return task;
    }

    // Joins only the direct members of the list with commas, so nested tasks do not show and an
    // empty list gives an empty text.
    static std::wstring Names(ITasks* list)
    {
        std::wstring names;
        LONG count = 0;
        list->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITask> task;
            CComBSTR name;
            list->Item(i, &task);
            task->get_Name(&name);
            names += (i ? L"," : L"") + Text(name);
        }
        return names;
    }
    std::wstring RootNames()
    {
        CComPtr<ITasks> roots;
        control->model->Tree().get_RootTasks(&roots);
        return Names(roots);
    }
    static std::wstring SubtaskNames(ITask* task)
    {
        CComPtr<ITasks> list;
        task->get_Subtasks(&list);
        return Names(list);
    }
    // Searches depth first: a task is compared before its subtasks, and those before its next
    // sibling, so the first match in that order wins when names repeat. It recurses once per
    // level, and a null list stands for the root tasks.
    CComPtr<ITask> Find(const wchar_t* name, ITasks* list = nullptr)
    {
        CComPtr<ITasks> roots;
        if (list == nullptr) {
            control->model->Tree().get_RootTasks(&roots);
            // The raw pointer stays valid because roots holds its reference until the function
            // returns.
            list = roots;
        }
        LONG count = 0;
        list->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            // Declared inside the loop so that each round starts with empty holders; CComPtr
            // expects to be null when its address is taken.
            CComPtr<ITask> task, inner;
            CComBSTR taskName;
            CComPtr<ITasks> subtasks;
            list->Item(i, &task);
            task->get_Name(&taskName);
            if (Text(taskName) == name)
                return task;
            task->get_Subtasks(&subtasks);
            if ((inner = Find(name, subtasks)))
                return inner;
        }
        return nullptr;
    }
};

// The earliest start, 13 April, is the template's own start date, from which the other tasks are
// measured. Dates are written day first.
const char* kTwoTasks = "<project><tasks>"
                        "<task id='1' name='T1' start='13/4/2007'><task id='3' name='T1a' start='13/4/2007'/></task>"
                        "<task id='2' name='T2' start='16/4/2007'/>"
                        "</tasks></project>";

TEST_F(TemplateLoaderTest, InsertionFollowsTheSelectionAndTheFlag)
{
    struct Case {
        const char* what;
        const wchar_t* selected; // null: none
        bool below;
        const wchar_t* roots;
        const wchar_t* underR1;
    };
    // The flag's effect depends on the selection. With a selected task, true nests the template
    // below it, behind its existing subtasks, and false puts it right after that task among its
    // siblings, which for K means inside R1. Without a selection, true puts the template before
    // all root tasks and false after them.
    const Case cases[] = {
        {"no selection, last", nullptr, false, L"R1,R2,T1,T2", L"K"},
        {"no selection, first", nullptr, true, L"T1,T2,R1,R2", L"K"},
        {"below the selected", L"R1", true, L"R1,R2", L"K,T1,T2"},
        {"after the selected", L"R1", false, L"R1,T1,T2,R2", L"K"},
        {"after the last", L"R2", false, L"R1,R2,T1,T2", L"K"},
        {"after a subtask", L"K", false, L"R1,R2", L"K,T1,T2"},
    };
    for (const Case& c : cases) {
        // A fresh control for each case keeps the tasks inserted by the previous case out of the
        // expected lists.
        control = new FilesControlDouble;
        CComPtr<ITask> r1 = Add(L"R1"), r2 = Add(L"R2"), k = Add(L"K", r1);
        control->selectedTask = c.selected == nullptr ? nullptr : Find(c.selected);
        ASSERT_EQ(Load(kTwoTasks, Wed18, c.below), S_OK) << c.what;
        EXPECT_EQ(RootNames(), c.roots) << c.what;
        EXPECT_EQ(SubtaskNames(r1), c.underR1) << c.what;
        // The template's own nesting must survive wherever its top tasks are placed.
        EXPECT_EQ(SubtaskNames(Find(L"T1")), L"T1a") << c.what;
        control->selectedTask.Release();
    }
}

TEST_F(TemplateLoaderTest, TasksKeepTheirWorkingTimeDistanceFromTheChosenDate)
{
    ASSERT_EQ(Load("<project><tasks>"
                   "<task id='1' name='First' start='13/4/2007'/>"
                   "<task id='2' name='Monday' start='16/4/2007'/>" // one working day after a Friday
                   "<task id='3' name='Hour' start='16/4/2007.6'/>" // six working hours into Monday
                   "</tasks></project>",
                   Wed18),
              S_OK);
    ICalendar* calendar = control->defaultCalendar;
    auto start = [&](const wchar_t* name) {
        DATE date = 0;
        Find(name)->get_StartDate(&date);
        return date;
    };
    auto work = [&](DATE from, DATE to) {
        double duration = 0;
        calendar->GetDurationFromStartEndDate(from, to, &duration);
        return duration;
    };
    // Only the day is compared, since the fraction holds the time of day.
    EXPECT_EQ(std::floor(start(L"First")), Wed18);
    // The expected distance is measured by the same calendar between the original dates, 39185 and
    // 39188, which span a weekend. Simply adding three days to Wednesday 39190 would give Saturday
    // 39193, so a plain calendar shift does not do.
    EXPECT_NEAR(work(start(L"First"), start(L"Monday")), work(Fri13, Fri13 + 3), 1e-9);
    EXPECT_NEAR(work(start(L"First"), start(L"Hour")), work(Fri13, Fri13 + 3 + 6.0 / 24), 1e-9);
    EXPECT_GT(start(L"Hour"), start(L"Monday"));
}

TEST_F(TemplateLoaderTest, ResourcesAllocationsLinksAndPropertiesAsOneUndoStep)
{
    CComPtr<IResource> ann = control->model->AddResource(L"Ann");
    ann->put_Cost(99);
    // Drops whatever the setup recorded, so the single step counted further down can only come
    // from the load.
    RuxUndoManager::Instance().Clear();
    // The data is chosen for its edges: ANN differs from the existing Ann in case and cost, and
    // the first task depends on id 7, which no task has.
    const std::string xml =
        "<project><tasks>"
        "<task id='1' name='Walls' start='13/4/2007' duration='2.5' duration-unit='1' priority='2' complete='40' "
        "color='#102030' tablet-task='true' tablet-data='ink'>"
        "<notes>Brick</notes><attributes name='Site' value='North'/><depend id='7'/></task>"
        "<task id='2' name='Roof' start='16/4/2007'><depend id='1' type='2'/></task>"
        "</tasks><resources>"
        "<resource id='5' name='ANN' cost='1'/><resource id='6' name='Bob' cost='12.75' load='80' unit='daily' "
        "email='bob@example.org' userfield4='four'/>"
        "</resources><allocations>"
        "<allocation task-id='1' resource-id='5' load='50'/><allocation task-id='2' resource-id='6' load='25'/>"
        "</allocations></project>";
    {
        TemplateLoader loader(control);
        loader.SetStartDate(Wed18);
        std::vector<std::uint8_t> bytes(xml.begin(), xml.end()); // UTF-8 without a mark reads too
        // The upper-case entry name shows that the document is found regardless of case.
        ASSERT_EQ(loader.Load(Package(bytes, "DOCUMENT.XML")), S_OK);
    }

    CComPtr<ITask> walls = Find(L"Walls"), roof = Find(L"Roof");
    double duration = 0;
    walls->get_Duration(&duration);
    EXPECT_EQ(duration, 2.5);
    RuxPriority priority{};
    walls->get_Priority(&priority);
    // The file's priority 2 reads back as 3, so the number is mapped and not copied.
    EXPECT_EQ(priority, 3);
    LONG complete = 0;
    walls->get_PercentComplete(&complete);
    EXPECT_EQ(complete, 40);
    CComBSTR notes, tablet;
    walls->get_Notes(&notes);
    EXPECT_EQ(Text(notes), L"Brick");
    VARIANT_BOOL bitmapped = 0;
    walls->get_BitmappedTask(&bitmapped);
    walls->get_TabletData(&tablet);
    EXPECT_EQ(bitmapped, VARIANT_TRUE);
    EXPECT_EQ(Text(tablet), L"ink");
    CComPtr<ITaskAppearance> appearance;
    walls->get_Appearance(&appearance);
    LONG color = 0;
    appearance->get_Color(&color);
    // The file writes red first, as #102030, while a COLORREF keeps red in the lowest byte: 10,
    // 20, 30 becomes 0x302010.
    EXPECT_EQ(color, 0x302010);

    // Ann is reused as she was; Bob is new with his real cost.
    LONG resources = 0;
    control->model->resources.get_Count(&resources);
    EXPECT_EQ(resources, 2);
    double cost = 0;
    ann->get_Cost(&cost);
    // Still 99 and not the template's 1: a resource matched by name keeps its own values.
    EXPECT_EQ(cost, 99);
    CComPtr<IResource> bob;
    control->model->resources.ItemByName(CComBSTR(L"Bob"), &bob);
    ASSERT_TRUE(bob);
    bob->get_Cost(&cost);
    EXPECT_EQ(cost, 12.75);
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    walls->get_Resources(&assignments);
    // The allocation names resource 5 of the file, yet it must be found under Ann's id in the
    // model, so file ids are translated on loading.
    ASSERT_EQ(assignments->ItemByID(IdOf(ann), &assignment), S_OK);
    LONG units = 0;
    assignment->get_Units(&units);
    EXPECT_EQ(units, 50);

    // The task holding a "depend" is the link's source; the dependency on an unknown task is left
    // out.
    auto links = [](ITask* task) {
        LONG total = 0;
        for (auto member : {&ITask::get_Predecessors, &ITask::get_Successors}) {
            CComPtr<ITaskDependencies> dependencies;
            LONG count = 0;
            if (SUCCEEDED((task->*member)(&dependencies)) && dependencies)
                dependencies->get_Count(&count);
            total += count;
        }
        return total;
    };
    EXPECT_EQ(links(roof), 1);
    // This one is Roof's link seen from its other end; a link made for the unknown id 7 would
    // raise the count to 2.
    EXPECT_EQ(links(walls), 1);

    // Tasks, the new resource, allocations and links all go into a single step, so one Undo takes
    // the whole template back.
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
    CComBSTR caption;
    RuxUndoManager::Instance().GetUndoCaption(1, &caption);
    EXPECT_EQ(Text(caption), L"ucLoadTemplate");
    RuxUndoManager::Instance().Undo();
    EXPECT_EQ(RootNames(), L"");
    control->model->resources.get_Count(&resources);
    // Bob disappears with the undo, while Ann, who was there before the load, stays.
    EXPECT_EQ(resources, 1);
}

// Tasks nested deeper than the call stack could follow one call per level are
// read in order, each below the one before, and the earliest start is found
// at the bottom.
TEST_F(TemplateLoaderTest, ATemplateNestingTasksTenThousandLevelsDeepIsRead)
{
    constexpr int kDepth = 10000;
    std::string xml = "<project><tasks>";
    // Only the innermost task starts on 13 April and all those around it start on 16 April, so a
    // loader that looked at the top level alone would pick the wrong template start.
    for (int level = 0; level < kDepth; ++level)
        xml += "<task id='" + std::to_string(level + 1) + "' name='L' start='" +
               (level + 1 == kDepth ? "13/4/2007" : "16/4/2007") + "' duration='1'><notes>n</notes>";
    for (int level = 0; level < kDepth; ++level)
        xml += "</task>";
    xml += "</tasks></project>";
    ASSERT_EQ(Load(xml, Wed18), S_OK);

    // Every task is called L, so Find stops at the root and does not recurse through ten thousand
    // levels.
    CComPtr<ITask> task = Find(L"L");
    ASSERT_TRUE(task);
    int depth = 1;
    // Walks down in a loop for the same reason. Depth starts at 1 for the root, so the innermost
    // task is reached at 10000.
    for (;;) {
        CComPtr<ITasks> subtasks;
        CComPtr<ITask> next;
        LONG count = 0;
        task->get_Subtasks(&subtasks);
        subtasks->get_Count(&count);
        if (count == 0)
            break;
        ASSERT_EQ(count, 1);
        subtasks->Item(0, &next);
        task = next;
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    CComBSTR notes;
    DATE start = 0;
    task->get_Notes(&notes);
    task->get_StartDate(&start);
    EXPECT_EQ(Text(notes), L"n");
    EXPECT_EQ(std::floor(start), Wed18) << "the deepest task starts first: the template's start";
}

TEST_F(TemplateLoaderTest, PackagesThatDoNotReadChangeNothing)
{
    Add(L"Kept");
    // The package is made by a function so that it is written just before its own load; made up
    // front, the packages would overwrite one another in the shared file.
    struct Case {
        const char* what;
        std::function<std::filesystem::path()> make;
    };
    const Case cases[] = {
        {"no archive", [&] { return folder / "none.gtp"; }},
        {"not an archive",
         [&] {
             WriteText(folder / "x.gtp", "PK not really");
             return folder / "x.gtp";
         }},
        {"no document entry", [&] { return Package(Utf16WithMark(kTwoTasks), "Other.xml"); }},
        {"not well-formed", [&] { return Package(Utf16WithMark("<project><tasks>")); }},
        {"odd UTF-16",
         [&] {
             auto b = Utf16WithMark(kTwoTasks);
             // Dropping one byte leaves half of a two-byte unit at the end.
             b.pop_back();
             return Package(b);
         }},
        {"mark only",
         [&] {
             return Package({0xFF, 0xFE});
         }},
        {"empty entry", [&] { return Package({}); }},
        {"unpacks to far more than its size",
         [&] {
             // Well-formed, 20 MB of blanks deflated to a few kilobytes.
             const std::string text = "<project>" + std::string(20 << 20, ' ') + "</project>";
             // The text is 20,971,520 blanks inside a valid element, so a refusal has to come from
             // the unpacked size and not from the XML parser.
             return Package(std::vector<std::uint8_t>(text.begin(), text.end()));
         }},
    };
    for (const Case& c : cases) {
        TemplateLoader loader(control);
        EXPECT_EQ(loader.Load(c.make()), E_FAIL) << c.what;
        EXPECT_EQ(RootNames(), L"Kept") << c.what;
    }
    // LoadTemplate reports S_OK even for the missing archive, where the loader itself returns
    // E_FAIL.
    EXPECT_EQ(LoadTemplate(control, CComBSTR((folder / "none.gtp").wstring()), Wed18, VARIANT_TRUE), S_OK);
}

} // namespace

} // namespace rux::sheets
