// The resource pool page over a real chart control and real pool files, with
// a document whose answers the test sets: the refusals of documents that
// cannot be linked, Create, Open (with and without the document listed, and
// cancelled), Merge, Remove and clearing the pool's use.

#include "app/options/poolpage/RuxParametersResourcePool.h"
#include "app/taskui/weektemplate/tests/TestChart.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/PropertySheet.h"

#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

namespace rux::poolpage {
namespace {

using Page = RuxParametersResourcePool;

// Reads the GUID straight from the chart, so that expectations do not depend on what the page
// reports.
std::wstring GuidOf(IGanttChartControl* chart)
{
    CComPtr<ITaskTree> tree;
    chart->get_TaskTree(&tree);
    CComBSTR guid;
    tree->get_GUID(&guid);
    return guid.m_str ? std::wstring(guid.m_str) : std::wstring();
}

// An empty result means that the chart's pool names no file, which is also how the page decides
// that no pool is in use.
std::wstring PoolName(IGanttChartControl* chart)
{
    CComPtr<IResourcesPool> pool;
    chart->get_ResourcesPool(&pool);
    CComBSTR name;
    pool->get_FileName(&name);
    return name.m_str ? std::wstring(name.m_str) : std::wstring();
}

std::string Content(const std::filesystem::path& file)
{
    // Binary mode keeps line ends as they are, so two results are equal only if the files match
    // byte for byte.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A document whose answers the test sets; it records what the page did to it.
struct DocumentState {
    // nullopt plays a call that failed. The default answers describe a saved, unmodified, open
    // document in a program without a host, which the page allows to use a pool.
    std::optional<bool> isNew = false;
    bool standalone = true;
    bool modified = false;
    std::optional<bool> open = true;
    std::wstring fileName;
    // The counters tell how often the page acted, which the modified flag alone cannot show.
    int unlinks = 0;
    int marks = 0;
};

class FakeDocument final : public PoolDocument {
public:
    FakeDocument(DocumentState& state, IGanttChartControl* chart) : state_(state), chart_(chart) {}
    std::optional<bool> FileIsNew() override { return state_.isNew; }
    bool Standalone() override { return state_.standalone; }
    std::optional<bool> IsModified() override { return state_.modified; }
    void MarkModified() override
    {
        // The flag is set as a real document would do it. In standalone mode the page then refuses
        // the next file action until the test resets the flag.
        state_.modified = true;
        ++state_.marks;
    }
    std::optional<bool> IsDocOpen() override { return state_.open; }
    std::optional<std::wstring> Guid() override { return GuidOf(chart_); }
    std::optional<std::wstring> FileName() override { return state_.fileName; }
    void UnlinkPool() override
    {
        ++state_.unlinks;
        CComPtr<IResourcesPool> pool;
        chart_->get_ResourcesPool(&pool);
        // Emptying the pool's file name is what makes both PoolName and a newly opened page see no
        // pool.
        pool->put_FileName(CComBSTR(L""));
    }

private:
    DocumentState& state_;
    IGanttChartControl* chart_;
};

// Gives each test two charts, a scripted user for the dialogs and a folder of its own. Run shows a
// page, acts on it and cancels the sheet; since the pool belongs to the chart, a later Run on the
// same chart finds the link that an earlier one made.
class ResourcePoolPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first.control);
        ASSERT_TRUE(second.control);
        // The test's name is part of the folder name, so tests of this fixture do not share files.
        folder = std::filesystem::temp_directory_path() /
                 ("rux-poolpage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        pool = (folder / "shared.pool").wstring();
        document.fileName = (folder / "first.rux3").wstring();
        // A pool forgets the projects whose files are gone: the documents exist.
        for (const char* name : {"first.rux3", "second.rux3"})
            std::ofstream(folder / name) << "document";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Shows the page for the chart's document in a sheet, lets the user act, then cancels the sheet.
    void Run(IGanttChartControl* chart, DocumentState& state, const std::function<void(Page&)>& act)
    {
        options::ParametersSheetContext context;
        context.chart = chart;
        // The page is declared before the sheet and so outlives it: the sheet never refers to a
        // destroyed page. The fake document takes the place of the one made from the context.
        Page page(context, std::make_unique<FakeDocument>(state, chart));
        dialogs::PropertySheet sheet(L"diParameters");
        sheet.AddPage(page);
        // The runner has to exist before DoModal, which returns only once the sheet is closed. The
        // actions run inside that call, and the cancel at their end lets it return.
        dialogs::ScopedModalRunner runner([&](QWidget&) {
            act(page);
            sheet.PressCancel();
        });
        sheet.DoModal();
    }
    void Run(const std::function<void(Page&)>& act) { Run(first.control, document, act); }

    // Creates the pool file for the first document.
    void CreatePool()
    {
        // A file dialog takes its answer from this queue, so one entry serves one dialog.
        user.files.push_back(pool);
        Run([](Page& page) {
            page.ClickItem(Page::kUsePoolId);
            page.ClickItem(Page::kCreateId);
        });
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(std::filesystem::exists(pool));
        // Create marked the document modified. Without this reset the standalone document would be
        // refused at its next action, and later counts of marks would not start at 0.
        document.modified = false;
        document.marks = 0;
    }

    static std::vector<std::wstring> Listed(Page& page)
    {
        std::vector<std::wstring> names;
        auto* list = page.ItemAs<QListWidget>(Page::kProjectsId);
        for (int row = 0; row < list->count(); ++row)
            names.push_back(list->item(row)->text().toStdWString());
        return names;
    }
    // For pools with several projects, whose order the tests do not rely on.
    static std::set<std::wstring> ListedSet(Page& page)
    {
        const std::vector<std::wstring> names = Listed(page);
        return {names.begin(), names.end()};
    }
    static bool Enabled(Page& page, int id) { return page.Item(id)->isEnabled(); }

    rux::testing::ScopedLocale locale{0};
    // The provider refers to the user, so the user is declared first and destroyed later.
    rux::testing::ScriptedUser user;
    win::ScopedDialogProvider provider{user};
    rux::testing::TestChart first;
    rux::testing::TestChart second;
    DocumentState document;
    std::filesystem::path folder;
    std::wstring pool;
};

TEST_F(ResourcePoolPageTest, WithoutAPoolOnlyTheSwitchIsOnAndSwitchingItOnOffersOpenAndCreate)
{
    Run([](Page& page) {
        EXPECT_EQ(page.IsButtonChecked(Page::kUsePoolId), 0);
        // The page opens with a chart whose pool has no file, so each control but the switch must
        // be off.
        for (int id : {Page::kOpenId, Page::kMergeId, Page::kSaveId, Page::kCreateId, Page::kRemoveId,
                       Page::kProjectsId, Page::kPathId})
            EXPECT_FALSE(Enabled(page, id)) << id;
        page.ClickItem(Page::kUsePoolId);
        for (int id : {Page::kOpenId, Page::kCreateId})
            EXPECT_TRUE(Enabled(page, id)) << id;
        // Merge and Save need a pool file and Remove a selected project; ticking the switch
        // supplies neither.
        for (int id : {Page::kMergeId, Page::kSaveId, Page::kRemoveId})
            EXPECT_FALSE(Enabled(page, id)) << id;
    });
}

TEST_F(ResourcePoolPageTest, ADocumentThatCannotBeLinkedIsRefusedBeforeAnyFileIsChosen)
{
    struct Row {
        const char* what;
        std::optional<bool> isNew;
        bool standalone;
        bool modified;
        bool refused; // told to save first
        bool written;
    };
    // The two rows with unsaved changes differ only in the host: standalone, the page asks for a
    // save first; with a host, the same document gets its pool file.
    const Row rows[] = {
        {"never saved", true, true, false, true, false},
        {"never saved, with a host", true, false, false, true, false},
        {"unsaved changes, on its own", false, true, true, true, false},
        {"unsaved changes, with a host", false, false, true, false, true},
        {"the adapter cannot tell", std::nullopt, true, false, false, false},
    };
    for (const Row& row : rows) {
        // A file left by an earlier row would make the existence check below pass or fail for the
        // wrong reason.
        std::filesystem::remove(pool);
        user.messages.clear();
        // Assigned, not appended: a refused row leaves its answer unused, and it must not pile up
        // for the next one.
        user.files = {pool};
        document.isNew = row.isNew;
        document.standalone = row.standalone;
        document.modified = row.modified;
        Run([](Page& page) {
            page.ClickItem(Page::kUsePoolId);
            page.ClickItem(Page::kCreateId);
        });
        EXPECT_EQ(user.messages.size(), row.refused ? 1u : 0u) << row.what;
        if (row.refused) {
            EXPECT_EQ(user.messages[0], L"sPleaseFirstSaveDocument") << row.what;
            EXPECT_EQ(user.messageTypes[0] & MB_ICONMASK, MB_ICONINFORMATION) << row.what;
        }
        EXPECT_EQ(std::filesystem::exists(pool), row.written) << row.what;
        // An answer still in the queue shows that no file dialog took it, so the refusal came
        // before the user had to choose a file.
        EXPECT_EQ(user.files.empty(), row.written) << row.what << ": the file dialog was shown";
    }
}

TEST_F(ResourcePoolPageTest, CreateWritesAPoolListingOnlyThisDocumentWhichCannotBeRemoved)
{
    user.files = {pool};
    Run([&](Page& page) {
        page.ClickItem(Page::kUsePoolId);
        page.ClickItem(Page::kCreateId);
        EXPECT_EQ(page.ItemText(Page::kPathId), pool);
        EXPECT_EQ(Listed(page), std::vector<std::wstring>{document.fileName});
        EXPECT_EQ(page.ProjectGuids(), std::vector<std::wstring>{GuidOf(first.control)});
        // The only row is the document itself. Its GUID equals the chart's, so the comparison
        // gives 0 and Remove stays off.
        page.ItemAs<QListWidget>(Page::kProjectsId)->setCurrentRow(0);
        EXPECT_FALSE(Enabled(page, Page::kRemoveId));
        EXPECT_TRUE(Enabled(page, Page::kSaveId));
        EXPECT_TRUE(Enabled(page, Page::kMergeId));
        EXPECT_FALSE(Enabled(page, Page::kCreateId));
        EXPECT_TRUE(page.IsModified());
    });
    // Run has cancelled the sheet by now, so these checks also show that Cancel undoes neither the
    // file nor the link.
    ASSERT_TRUE(std::filesystem::exists(pool));
    EXPECT_EQ(PoolName(first.control), pool);
    EXPECT_TRUE(document.modified) << "the document must be saved with its link";
}

TEST_F(ResourcePoolPageTest, OpenRecordsADocumentThePoolDoesNotListAndWritesNothingForOneItLists)
{
    CreatePool();
    // The bytes of the file with one project, kept to tell whether a later Open wrote to it.
    const std::string created = Content(pool);

    DocumentState other;
    other.fileName = (folder / "second.rux3").wstring();
    user.files = {pool};
    std::set<std::wstring> listed;
    Run(second.control, other, [&](Page& page) {
        page.ClickItem(Page::kUsePoolId);
        page.ClickItem(Page::kOpenId);
        // Copied out of the page, which no longer exists once Run returns.
        listed = ListedSet(page);
        EXPECT_EQ(page.ItemText(Page::kPathId), pool);
        EXPECT_TRUE(Enabled(page, Page::kMergeId));
    });
    EXPECT_EQ(listed, (std::set<std::wstring>{document.fileName, other.fileName}));
    // Open marks the document once for its new link, although recording it in the pool also wrote
    // the file.
    EXPECT_EQ(other.marks, 1);
    const std::string withBoth = Content(pool);
    EXPECT_NE(withBoth, created) << "the second document was recorded in the file";

    // The first document is listed already: its pool file stays as it is.
    CComPtr<IResourcesPool> firstPool;
    first.control->get_ResourcesPool(&firstPool);
    // Without a pool name the page opens with its switch clear, so the click below ticks it. With
    // the name in place, the same click would clear the switch and unlink.
    firstPool->put_FileName(CComBSTR(L""));
    user.files = {pool};
    Run([&](Page& page) {
        page.ClickItem(Page::kUsePoolId);
        page.ClickItem(Page::kOpenId);
        // Both projects come from the file, as the second document was recorded there by the first
        // half of the test.
        EXPECT_EQ(Listed(page).size(), 2u);
    });
    EXPECT_EQ(Content(pool), withBoth);
    // CreatePool reset the count to 0, so this single mark comes from Open alone.
    EXPECT_EQ(document.marks, 1) << "the document is still marked modified";
}

TEST_F(ResourcePoolPageTest, CancellingOpenKeepsTheDocumentsPool)
{
    CreatePool();
    // No file is scripted here, so the dialog returns an empty path, just as Cancel does. The
    // switch is not clicked, because a linked pool opens the page with it ticked.
    Run([&](Page& page) {
        EXPECT_EQ(page.IsButtonChecked(Page::kUsePoolId), 1);
        EXPECT_EQ(page.ItemText(Page::kPathId), pool);
        page.ClickItem(Page::kOpenId);
        EXPECT_EQ(page.ItemText(Page::kPathId), pool);
    });
    // The old link would be dropped only after a file was chosen, so neither the count nor the
    // pool's name has moved.
    EXPECT_EQ(document.unlinks, 0);
    EXPECT_EQ(PoolName(first.control), pool);

    const std::wstring copy = (folder / "copy.pool").wstring();
    // A copy gives the same pool under another path, so the name tells which of the two files is
    // linked.
    std::filesystem::copy_file(pool, copy);
    user.files = {copy};
    Run([&](Page& page) { page.ClickItem(Page::kOpenId); });
    // The path box still showed the old pool, so Open unlinked it once before loading the copy.
    EXPECT_EQ(document.unlinks, 1) << "a chosen pool replaces the old link";
    EXPECT_EQ(PoolName(first.control), copy);
}

TEST_F(ResourcePoolPageTest, MergeTakesInTheChosenPoolAndKeepsThePathShown)
{
    CreatePool();
    DocumentState other;
    other.fileName = (folder / "second.rux3").wstring();
    const std::wstring otherPool = (folder / "other.pool").wstring();
    user.files = {otherPool};
    // The second chart makes a pool of its own first, so that each of the two files lists one
    // project.
    Run(second.control, other, [](Page& page) {
        page.ClickItem(Page::kUsePoolId);
        page.ClickItem(Page::kCreateId);
    });
    // The same file now answers the first chart's Merge dialog.
    user.files = {otherPool};
    Run([&](Page& page) {
        page.ClickItem(Page::kMergeId);
        EXPECT_EQ(page.ItemText(Page::kPathId), pool);
        // One name comes from the pool in use and the other from the chosen file, so neither set
        // of projects was lost.
        EXPECT_EQ(ListedSet(page), (std::set<std::wstring>{document.fileName, other.fileName}));
        EXPECT_TRUE(page.IsModified());
    });
}

TEST_F(ResourcePoolPageTest, AnotherProjectCanBeRemovedAndClearingTheSwitchUnlinks)
{
    CreatePool();
    DocumentState other;
    other.fileName = (folder / "second.rux3").wstring();
    user.files = {pool};
    Run(second.control, other, [&](Page& page) {
        page.ClickItem(Page::kUsePoolId);
        page.ClickItem(Page::kOpenId);
        auto* list = page.ItemAs<QListWidget>(Page::kProjectsId);
        // A failure here leaves only the lambda; Run still cancels the sheet, so the modal call
        // ends.
        ASSERT_EQ(page.ProjectGuids().size(), 2u);
        // The order of the two rows is not assumed: own is 0 or 1, and 1 - own is always the other
        // row.
        const int own = page.ProjectGuids()[0] == GuidOf(second.control) ? 0 : 1;
        list->setCurrentRow(own);
        EXPECT_FALSE(Enabled(page, Page::kRemoveId)) << "the open document's own entry";
        list->setCurrentRow(1 - own);
        ASSERT_TRUE(Enabled(page, Page::kRemoveId));
        page.ClickItem(Page::kRemoveId);
        // The list and the GUIDs are checked separately, since Remove has to take the same row out
        // of both.
        EXPECT_EQ(Listed(page), std::vector<std::wstring>{other.fileName});
        EXPECT_EQ(page.ProjectGuids(), std::vector<std::wstring>{GuidOf(second.control)});
        EXPECT_FALSE(Enabled(page, Page::kRemoveId));

        // Open has already marked this document, so the flag is reset to show that clearing the
        // switch sets it again.
        other.modified = false;
        page.ClickItem(Page::kUsePoolId);
        EXPECT_TRUE(other.modified) << "the document no longer names its pool: a close asks first";
        EXPECT_EQ(page.ItemText(Page::kPathId), L"");
        EXPECT_TRUE(Listed(page).empty());
        EXPECT_FALSE(Enabled(page, Page::kOpenId));
    });
    // Open found an empty path box and had nothing to unlink, so the one call comes from clearing
    // the switch.
    EXPECT_EQ(other.unlinks, 1);
    EXPECT_EQ(PoolName(second.control), L"");
    CComPtr<IResourcesPool> secondPool;
    second.control->get_ResourcesPool(&secondPool);
    CComBSTR name;
    // The lookup asks the pool object itself: the removed project is gone there too, not only from
    // the page's list.
    EXPECT_EQ(secondPool->GetFileNameByGuid(CComBSTR(GuidOf(first.control).c_str()), &name), S_FALSE);
}

// OK and Apply do not drop a ticked switch without a pool file: they say that a
// pool needs one and keep the sheet open; with a file, or with the switch
// cleared again, the sheet closes without a word.
TEST_F(ResourcePoolPageTest, TheSwitchTickedWithoutAPoolFileIsNotDroppedWithoutAWord)
{
    struct Case {
        const char* what;
        bool withPool;
        std::function<void(Page&)> act;
        std::function<void(dialogs::PropertySheet&)> press;
        std::vector<std::wstring> said;
        bool refused; // the sheet stays open on the page, still to be applied
    };
    const auto ok = [](dialogs::PropertySheet& sheet) { sheet.PressOK(); };
    const auto apply = [](dialogs::PropertySheet& sheet) { sheet.PressApply(); };
    const auto tick = [](Page& page) { page.ClickItem(Page::kUsePoolId); };
    // The row with a pool comes last because the link stays on the chart: in a later row, a click
    // meant to tick the switch would clear it.
    const Case cases[] = {
        {"ticked, then OK", false, tick, ok, {L"sResourcePoolNeedsFile"}, true},
        {"ticked, then Apply", false, tick, apply, {L"sResourcePoolNeedsFile"}, true},
        {"ticked and cleared, then OK",
         false,
         [](Page& page) {
             // The second click clears the switch again. No path was ever set, so OK finds nothing
             // to complain about.
             page.ClickItem(Page::kUsePoolId);
             page.ClickItem(Page::kUsePoolId);
         },
         ok,
         {},
         false},
        {"left alone, then OK", false, [](Page&) {}, ok, {}, false},
        {"a pool file in use, then OK", true, [](Page&) {}, ok, {}, false},
    };
    for (const Case& c : cases) {
        if (c.withPool && PoolName(first.control).empty())
            CreatePool();
        // CreatePool and earlier rows may have left messages; only those of this row count.
        user.messages.clear();
        options::ParametersSheetContext context;
        context.chart = first.control;
        // Built by hand and not through Run, which would end every case with Cancel.
        Page page(context, std::make_unique<FakeDocument>(document, first.control));
        dialogs::PropertySheet sheet(L"diParameters");
        sheet.AddPage(page);
        bool refused = false;
        dialogs::ScopedModalRunner runner([&](QWidget&) {
            c.act(page);
            // Marking the page enables Apply in every row, so Apply still being enabled after the
            // press means that the page refused.
            page.SetModified(true);
            c.press(sheet);
            refused = sheet.IsApplyEnabled();
            // An accepted OK has closed the sheet already. After a refusal it is still open and
            // must be cancelled, or DoModal would not return.
            if (sheet.Window()->isVisible())
                sheet.PressCancel();
        });
        sheet.DoModal();
        EXPECT_EQ(user.messages, c.said) << c.what;
        EXPECT_EQ(refused, c.refused) << c.what;
    }
}

} // namespace
} // namespace rux::poolpage
