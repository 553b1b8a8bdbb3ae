// The template bar on real folders: its three roots, the templates branch read
// from disk, the folder menu's rules, new and deleted folders, the drop
// operations and the export of the project as a template.

#include "app/taskui/templates/RuxExportTemplateParametrs.h"
#include "app/taskui/templates/RuxPathNameDialog.h"
#include "app/taskui/templates/RuxProjectsListBox.h"
#include "app/taskui/templates/RuxTemplateBar.h"
#include "app/taskui/templates/TemplateBarHost.h"
#include "app/taskui/templates/tests/FakeExportAdapter.h"
#include "app/taskui/templates/tests/TemplateFixtures.h"

#include "common/files/WidePath.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/views/TreeView.h"
#include "platform/win/services/DialogServices.h"

#include <QTreeWidgetItem>

#include <deque>
#include <functional>

namespace rux::templates::tests {

namespace fs = std::filesystem;

namespace {

// A host without chart control or main window, so the bar is tested on its tree, list, dialogs and
// export alone. The public fields are both the settings a test changes and the record it reads.
class FakeHost : public TemplateBarHost {
public:
    IGanttChartControl* ChartControl() override { return nullptr; }
    bool DocumentOpen() override { return documentOpen; }
    // The adapter goes out under its interface type in a new CComPtr, which holds its own
    // reference; the host keeps the fake, so a test can still read its records after the export.
    ExportSite SiteOfExport() override { return {{CComPtr<IGanttAdapter>(adapter.p)}, nullptr, {}}; }
    void SetNotesBackground(const std::wstring& path) override { notesBackgrounds.push_back(path); }
    HWND MainWindow() override { return nullptr; }

    bool documentOpen = true;
    CComPtr<FakeExportAdapter> adapter = MakeComObject<FakeExportAdapter>();
    std::vector<std::wstring> notesBackgrounds;
};

// Message boxes answered from a script (No when it runs out); each text is kept.
class ScriptedBoxes : public win::IDialogProvider {
public:
    // The text is kept before an answer is chosen, so boxes answered by the default No are
    // recorded too. Answers are used up from the front: with {IDYES} the first box gets Yes and
    // the second No.
    int ShowMessageBox(const win::MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        if (answers.empty())
            return IDNO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    win::FileDialogAnswer ShowFileDialog(const win::FileDialogRequest&) override { return {}; }

    std::deque<int> answers;
    std::vector<std::wstring> texts;
};

// Starts from two template folders: A, with a subfolder Inner and one template named Plan, and B,
// which is empty. Most tests rest on that difference, as A has something to expand and B has not.
class TemplateBarTest : public TemplateFolderTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the folders made next lie under its Root().
        TemplateFolderTest::SetUp();
        fs::create_directories(Root() / "A" / "Inner");
        fs::create_directories(Root() / "B");
        WritePackage(Root() / "A" / "Plan.rux3", {{"Document.xml", Utf16Document(L"<project name=\"Plan\"/>")}});
    }
    std::unique_ptr<RuxTemplateBar> MakeBar() { return std::make_unique<RuxTemplateBar>(host_, program_, nullptr); }
    // Sorted, so the expected lists do not depend on the order in which the tree or the disk gives
    // the folders.
    static std::vector<std::wstring> Texts(dialogs::TreeView& tree, QTreeWidgetItem* parent)
    {
        std::vector<std::wstring> texts;
        for (QTreeWidgetItem* item : tree.Children(parent))
            texts.push_back(tree.Text(item));
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // Looks at direct children only and gives null when none has the text, so a folder further
    // down needs one call per level.
    static QTreeWidgetItem* Child(dialogs::TreeView& tree, QTreeWidgetItem* parent, const std::wstring& text)
    {
        for (QTreeWidgetItem* item : tree.Children(parent))
            if (tree.Text(item) == text)
                return item;
        return nullptr;
    }
    // Runs the next modal dialog through the function.
    dialogs::ScopedModalRunner Runner(std::function<void(dialogs::Dialog&)> user)
    {
        // The function is captured by copy, since the runner outlives this call. What a test's own
        // lambda captures by reference must still live when the dialog opens. Modal windows that
        // are no Dialog are passed over.
        return dialogs::ScopedModalRunner([user](QWidget& window) {
            if (dialogs::Dialog* dialog = dialogs::DialogOf(&window))
                user(*dialog);
        });
    }

    // The text of the last message box, or "(none)".
    std::wstring LastBox() const { return boxes_.texts.empty() ? L"(none)" : boxes_.texts.back(); }

    // A translation is its key in brackets, "sSkins" giving "[sSkins]", so the tests can tell
    // which text was asked for without depending on a language.
    dialogs::ScopedTranslator translator_{[](std::wstring_view key) { return L"[" + std::wstring(key) + L"]"; }};
    ScriptedBoxes boxes_;
    // Declared after boxes_ because it refers to them: members are destroyed in reverse order, so
    // the provider goes first.
    win::ScopedDialogProvider provider_{boxes_};
    FakeHost host_;
};

} // namespace

TEST_F(TemplateBarTest, ShowsThreeRootsWithTheTemplatesBranchFromDisk)
{
    auto bar = MakeBar();
    dialogs::TreeView& tree = bar->Tree();
    std::vector<std::wstring> roots;
    for (QTreeWidgetItem* item : tree.Children(nullptr))
        roots.push_back(tree.Text(item));
    // Not sorted, unlike the folder lists: the order of the three roots is part of what is
    // checked.
    EXPECT_EQ(roots, (std::vector<std::wstring>{L"[sBackgrounds]", L"[sTemplates]", L"[sSkins]"}));
    QTreeWidgetItem* templates = bar->Root(TreeRoot::Templates);
    EXPECT_EQ(Texts(tree, templates), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_FALSE(tree.HasChildrenButton(bar->Root(TreeRoot::Skins)));
    EXPECT_FALSE(tree.HasChildrenButton(bar->Root(TreeRoot::Backgrounds)));
    QTreeWidgetItem* a = Child(tree, templates, L"A");
    EXPECT_TRUE(tree.HasChildrenButton(a));
    EXPECT_FALSE(tree.HasChildrenButton(Child(tree, templates, L"B")));
    // Plain concatenation matches because the root ends in a slash; ItemPath adds one only where
    // it is missing.
    EXPECT_EQ(bar->ItemPathOf(a), folders_.root + L"A");

    // Made after the bar was built but before A is expanded. It shows up below only if expanding
    // reads the disk at that moment rather than using what was read at the start.
    fs::create_directories(Root() / "A" / "Added outside");
    tree.Expand(a);
    EXPECT_EQ(Texts(tree, a), (std::vector<std::wstring>{L"Added outside", L"Inner"}));

    tree.Select(a);
    EXPECT_EQ(bar->SelectedPath(), folders_.root + L"A");
    ASSERT_EQ(bar->List().Model().Items().size(), 1u);
    // The description is the name attribute of the root element in the package written by SetUp,
    // not the file name.
    EXPECT_EQ(bar->List().Model().Items()[0].description, L"Plan");
    EXPECT_EQ(bar->List().count(), 1);
    tree.Select(bar->Root(TreeRoot::Skins));
    EXPECT_EQ(bar->List().Model().Kind(), TemplateListKind::Skins);
    EXPECT_EQ(bar->List().item(0)->text(), QStringLiteral("Temp")) << "skins give the tip no path";
}

TEST_F(TemplateBarTest, WithoutGanttPartsTheTemplatesRootIsEmpty)
{
    // SetUp has already made the folders, so they are removed here, before the bar is built and
    // reads them.
    fs::remove_all(Root());
    auto bar = MakeBar();
    dialogs::TreeView& tree = bar->Tree();
    QTreeWidgetItem* templates = bar->Root(TreeRoot::Templates);
    // The templates root has its button even with nothing to show, whereas an empty folder such as
    // B has none.
    EXPECT_TRUE(tree.HasChildrenButton(templates));
    tree.Expand(templates);
    EXPECT_TRUE(tree.Children(templates).empty());
    tree.Select(templates);
    EXPECT_TRUE(bar->List().Model().Items().empty());
}

TEST_F(TemplateBarTest, OnlyTemplateFoldersHaveTheFolderMenu)
{
    auto bar = MakeBar();
    EXPECT_FALSE(bar->PrepareFolderMenu(bar->Root(TreeRoot::Skins)));
    EXPECT_FALSE(bar->PrepareFolderMenu(bar->Root(TreeRoot::Backgrounds)));
    EXPECT_FALSE(bar->PrepareFolderMenu(nullptr));
    // Preparing the menu also sets the folder that CanDeleteMenuFolder answers for, so each
    // question below follows its own preparation.
    ASSERT_TRUE(bar->PrepareFolderMenu(bar->Root(TreeRoot::Templates)));
    EXPECT_FALSE(bar->CanDeleteMenuFolder()) << "Gantt Parts itself cannot be deleted";
    ASSERT_TRUE(bar->PrepareFolderMenu(Child(bar->Tree(), bar->Root(TreeRoot::Templates), L"B")));
    EXPECT_TRUE(bar->CanDeleteMenuFolder());
}

TEST_F(TemplateBarTest, NewFoldersAppearOnlyWhenMadeOnDisk)
{
    auto bar = MakeBar();
    dialogs::TreeView& tree = bar->Tree();
    QTreeWidgetItem* b = Child(tree, bar->Root(TreeRoot::Templates), L"B");
    // Two names that are not a single new folder: ".." means the parent, and "x/y" would reach one
    // level further down.
    for (const std::wstring name : {L"..", L"x/y"}) {
        ASSERT_TRUE(bar->PrepareFolderMenu(b));
        // The runner has to be in place before OnNewFolder, which returns only after the dialog is
        // closed. It lives for one pass of the loop, so each name gets its own.
        auto runner = Runner([&](dialogs::Dialog& dialog) {
            dialog.SetItemText(RuxPathNameDialog::kNameId, name);
            dialog.ClickItem(IDOK);
        });
        bar->OnNewFolder();
        EXPECT_TRUE(tree.Children(b).empty()) << "the tree keeps showing the disk";
        // Only the first 28 characters, the length of the bracketed key, are compared; whatever
        // follows the key is left open.
        EXPECT_EQ(LastBox().substr(0, 28), L"[sTemplateFolderNameRefused]");
    }
    EXPECT_FALSE(tree.HasChildrenButton(b));

    ASSERT_TRUE(bar->PrepareFolderMenu(b));
    auto runner = Runner([](dialogs::Dialog& dialog) {
        dialog.SetItemText(RuxPathNameDialog::kNameId, L"2027");
        dialog.ClickItem(IDOK);
    });
    bar->OnNewFolder();
    EXPECT_TRUE(fs::is_directory(Root() / "B" / "2027"));
    // The new folder is listed without a call to Expand, and B gains the button it lacked before.
    EXPECT_EQ(Texts(tree, b), std::vector<std::wstring>{L"2027"});
    EXPECT_TRUE(tree.HasChildrenButton(b));
}

TEST_F(TemplateBarTest, DeletingTheLastSubFolderRemovesTheChildrenButton)
{
    auto bar = MakeBar();
    dialogs::TreeView& tree = bar->Tree();
    QTreeWidgetItem* a = Child(tree, bar->Root(TreeRoot::Templates), L"A");
    // Expanded first so that Inner has an item in the tree to be found and deleted.
    tree.Expand(a);
    QTreeWidgetItem* inner = Child(tree, a, L"Inner");
    ASSERT_NE(inner, nullptr);

    ASSERT_TRUE(bar->PrepareFolderMenu(inner));
    boxes_.answers = {IDNO};
    bar->OnDeleteFolder();
    EXPECT_TRUE(fs::exists(Root() / "A" / "Inner")) << "anything but Yes keeps the folder";
    EXPECT_EQ(LastBox(), L"[sDeleteFolder]");

    boxes_.answers = {IDYES};
    // The menu is not prepared again: the folder chosen before the No is still the one this call
    // deletes.
    bar->OnDeleteFolder();
    EXPECT_FALSE(fs::exists(Root() / "A" / "Inner"));
    EXPECT_TRUE(tree.Children(a).empty());
    EXPECT_FALSE(tree.HasChildrenButton(a));
    // Only the subfolder goes; the template beside it in A stays.
    EXPECT_TRUE(fs::exists(Root() / "A" / "Plan.rux3"));
}

TEST_F(TemplateBarTest, DeletingATemplateAsksAndKeepsTheLineWhenTheFileStays)
{
    WritePackage(Root() / "A" / "Spare.rux3", {{"Document.xml", Utf16Document(L"<project name=\"Spare\"/>")}});
    auto bar = MakeBar();
    bar->Tree().Select(Child(bar->Tree(), bar->Root(TreeRoot::Templates), L"A"));
    RuxProjectsListBox& list = bar->List();
    ASSERT_EQ(list.count(), 2);
    // The path is taken from the model at the same row, so the test holds whichever of the two
    // templates is listed first.
    list.setCurrentRow(0);
    const fs::path first = common::PathFromWide(list.Model().Items()[0].path);

    boxes_.answers = {IDNO};
    list.OnDeleteTemplate();
    EXPECT_EQ(LastBox(), L"[sDelTemplateQuestion]");
    EXPECT_TRUE(fs::exists(first));

    // Something else stands where the file was: it cannot be deleted.
    fs::remove(first);
    // The inner folder matters: an ordinary remove would take an empty directory but fails on one
    // that has content.
    fs::create_directories(first / "busy");
    boxes_.answers = {IDYES};
    list.OnDeleteTemplate();
    EXPECT_EQ(LastBox(), L"[sDelTemplateError]");
    // The line stays even though the original file is gone, because a failed deletion leaves the
    // list as it was.
    EXPECT_EQ(list.count(), 2);

    // Row 1 is still the other template, as the failed deletion removed no line. This time the
    // file can go, and both the widget and its model must drop to one entry.
    list.setCurrentRow(1);
    const fs::path second = common::PathFromWide(list.Model().Items()[1].path);
    boxes_.answers = {IDYES};
    list.OnDeleteTemplate();
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.Model().Items().size(), 1u);
}

TEST_F(TemplateBarTest, DropOperationsReachTheNotePaneAndNeedAnOpenDocument)
{
    auto bar = MakeBar();
    bar->ApplyNotesBackground({L"[sNone]", L"", L"", {}});
    EXPECT_EQ(host_.notesBackgrounds, std::vector<std::wstring>{L"[sNone]"}) << "the translated word is the path";
    // The two calls below have no expectation of their own: they have to return normally with
    // neither an open document nor a chart control.
    host_.documentOpen = false;
    bar->ApplyTemplate({L"/t/A.rux3", L"", L"", {}}, 1, 46000); // no chart control: nothing happens
    bar->ApplySkin({L"Blue", L"", L"", {}});
}

TEST_F(TemplateBarTest, ExportWritesIntoTheSelectedFolderThroughTheAdapter)
{
    host_.adapter->extensions = {L"rux3"};
    auto bar = MakeBar();
    bar->Tree().Select(Child(bar->Tree(), bar->Root(TreeRoot::Templates), L"A"));
    std::wstring shownFolder;
    {
        // All three attempts happen in one dialog, which closes only on the last. "../x" is
        // refused, "Plan" exists and the empty answer script says No to replacing it, and "Sprint"
        // is free. The block ends this runner's life before the next export installs another.
        auto runner = Runner([&](dialogs::Dialog& dialog) {
            shownFolder = dialog.ItemText(RuxExportTemplateParametrs::kFolderId);
            dialog.SetItemText(RuxExportTemplateParametrs::kNameId, L"../x");
            dialog.ClickItem(IDOK);
            EXPECT_EQ(LastBox(), L"[sTemplateNameRefused]") << "the dialog stays open";
            dialog.SetItemText(RuxExportTemplateParametrs::kNameId, L"Plan");
            dialog.ClickItem(IDOK); // exists: asked, and No keeps the dialog open
            EXPECT_EQ(LastBox(), L"[sDoYouWantReplaceExistingTemplate]");
            dialog.SetItemText(RuxExportTemplateParametrs::kNameId, L"Sprint");
            dialog.ClickItem(IDOK);
        });
        bar->ExportTemplate(1);
    }
    // The dialog shows the folder relative to the templates root, not its full path on disk.
    EXPECT_EQ(shownFolder, L"/A");
    // One export for three presses of OK: the refused name and the declined replacement did not
    // reach the adapter.
    ASSERT_EQ(host_.adapter->exports.size(), 1u);
    // The typed name has no extension; ".rux3" is added on the way to the adapter.
    EXPECT_EQ(host_.adapter->exports[0].file, W(Root() / "A" / "Sprint.rux3"));
    // The 1 passed to ExportTemplate arrives here as VARIANT_TRUE.
    EXPECT_EQ(host_.adapter->exports[0].selected, VARIANT_TRUE);

    host_.adapter->extensions = {L"xml"};
    // Cleared so that the comparison below sees only the boxes of the second export.
    boxes_.texts.clear();
    {
        auto runner = Runner([](dialogs::Dialog& dialog) {
            dialog.SetItemText(RuxExportTemplateParametrs::kNameId, L"Other");
            dialog.ClickItem(IDOK);
        });
        bar->ExportTemplate(0);
    }
    // Still the one call from before: an adapter that offers only "xml" is not asked to export at
    // all.
    EXPECT_EQ(host_.adapter->exports.size(), 1u);
    EXPECT_EQ(boxes_.texts, std::vector<std::wstring>{L"[sErrorExportToTemplate]"}) << "no adapter for rux3";
}

} // namespace rux::templates::tests
