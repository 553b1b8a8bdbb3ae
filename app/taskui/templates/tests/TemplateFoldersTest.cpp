// The folders beside the program: the tree items' paths and menus, the
// template files a folder offers with their names, and making and deleting
// template folders without ever reaching outside "Gantt Parts".

#include "app/taskui/templates/TemplateFolderEdits.h"
#include "app/taskui/templates/TemplateName.h"
#include "app/taskui/templates/TemplateTreePaths.h"
#include "app/taskui/templates/tests/TemplateFixtures.h"

#include <algorithm>
#include <fstream>

namespace rux::templates::tests {

namespace fs = std::filesystem;

namespace {

class TemplateFoldersTest : public TemplateFolderTest {};

// The order in which a folder's entries are read is unspecified, so both sides of a comparison are
// sorted first.
std::vector<std::wstring> Sorted(std::vector<std::wstring> texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

TEST_F(TemplateFoldersTest, RootsStandForTheFoldersBesideTheProgram)
{
    EXPECT_EQ(folders_.root, W(program_) + L"/Gantt Parts/");
    EXPECT_EQ(folders_.Skins(), W(program_) + L"/Skins/");
    EXPECT_EQ(folders_.Backgrounds(), W(program_) + L"/Backgrounds/");
    // Template items carry a full path and the other two roots a bare word. Names are joined with
    // slashes and get none at the end: {A, B} gives root + "A/B", while the root itself keeps its
    // closing slash.
    const struct {
        TreeRoot root;
        std::vector<std::wstring> names;
        std::wstring path;
    } cases[] = {
        {TreeRoot::Templates, {}, folders_.root},
        {TreeRoot::Templates, {L"A"}, folders_.root + L"A"},
        {TreeRoot::Templates, {L"A", L"B"}, folders_.root + L"A/B"},
        {TreeRoot::Skins, {}, L"Skins"},
        {TreeRoot::Backgrounds, {}, L"Backgrounds"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ItemPath(folders_, row.root, row.names), row.path);
}

TEST_F(TemplateFoldersTest, OnlyTemplateFoldersHaveAMenuAndTheRootCannotBeDeleted)
{
    // The deletable value matters only in rows with a menu; the loop skips it for the others, so
    // their true is just a filler.
    const struct {
        std::wstring path;
        bool menu;
        bool deletable;
    } cases[] = {
        {L"Skins", false, true},      {L"Backgrounds", false, true},      {L"", false, true},
        {folders_.root, true, false}, {folders_.root + L"A", true, true},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(HasFolderMenu(row.path), row.menu) << std::string(row.path.begin(), row.path.end());
        if (row.menu) {
            EXPECT_EQ(CanDeleteFolder(folders_, row.path), row.deletable);
        }
    }
}

TEST_F(TemplateFoldersTest, ListsPackagesByExactExtensionWithTheirNames)
{
    const fs::path folder = Root() / "Plans";
    fs::create_directories(folder);
    WritePackage(folder / "A.rux3", {{"Document.xml", Utf16Document(L"<project name=\"Plan\"><tasks/></project>")}});
    // A complete package with a proper name, so nothing but the upper-case extension can keep it
    // out of the list.
    WritePackage(folder / "B.RUX3", {{"Document.xml", Utf16Document(L"<project name=\"Big\"/>")}});
    WritePackage(folder / "C.rux2", {{"Image.jpeg", Utf8Document("not a picture")}});
    WritePackage(folder / "D.rux3", {{"Document.xml", Utf16Document(L"<project name=\"Broken\"><tasks></project>")}});
    WritePackage(folder / "E.rux2", {{"Document.xml", Utf8Document("<project><tasks/></project>")}});
    WriteFile(folder / "F.rux3", "no archive");
    // A folder whose name ends like a template's, to show that the extension alone does not make
    // an entry a template.
    fs::create_directories(folder / "G.rux3");

    // D and F are expected although their contents cannot be used: the listing goes by entry type
    // and extension, and the contents are judged later by ReadTemplateName.
    EXPECT_EQ(Sorted(TemplateFiles(W(folder))),
              Sorted({W(folder / "A.rux3"), W(folder / "C.rux2"), W(folder / "D.rux3"), W(folder / "E.rux2"),
                      W(folder / "F.rux3")}))
        << "the letter case of the extension counts, and folders are no templates";

    // The return value and the name are separate answers. D returns true with an empty name, while
    // C, E and F return false, so an empty name alone does not tell whether a file is to be
    // listed.
    const struct {
        const char* file;
        bool listed;
        std::wstring name;
    } cases[] = {
        {"A.rux3", true, L"Plan"}, {"C.rux2", false, L""}, // no Document.xml
        {"D.rux3", true, L""},                             // not well-formed: listed with an empty name
        {"E.rux2", false, L""},                            // no name on the root element
        {"F.rux3", false, L""},                            // no archive
    };
    for (const auto& row : cases) {
        // Fresh for each row, so a name read from an earlier file cannot pass for this one's.
        std::wstring name;
        EXPECT_EQ(ReadTemplateName(folder / row.file, &name), row.listed) << row.file;
        EXPECT_EQ(name, row.name) << row.file;
    }
}

TEST_F(TemplateFoldersTest, ReadsTheNameWhateverTheDocumentsEncoding)
{
    // The same name is stored in different bytes: the last letter is E4 00 in UTF-16, C3 A4 in
    // UTF-8 and a single E4 in ISO-8859-1. A lone E4 before the closing quote is not valid UTF-8,
    // so the last row passes only when the declaration is obeyed.
    const struct {
        const char* what;
        std::vector<std::uint8_t> document;
    } cases[] = {
        {"UTF-16 with a byte-order mark", Utf16Document(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                                        L"<project name=\"Bau \u00e4\"/>")},
        {"UTF-8 without a declaration", Utf8Document("<project name=\"Bau \xc3\xa4\"/>")},
        {"UTF-8 with a byte-order mark", Utf8Document("\xef\xbb\xbf<project name=\"Bau \xc3\xa4\"/>")},
        {"ISO-8859-1 by declaration",
         Utf8Document("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><project name=\"Bau \xe4\"/>")},
    };
    for (const auto& row : cases) {
        std::wstring name;
        EXPECT_TRUE(ReadTemplateNameFromDocument(row.document, &name)) << row.what;
        EXPECT_EQ(name, L"Bau \u00e4") << row.what;
    }
}

TEST_F(TemplateFoldersTest, SubFoldersLeaveOutFilesAndLinks)
{
    fs::create_directories(Root() / "A" / "Inner");
    fs::create_directories(Root() / "B");
    WriteFile(Root() / "file.rux3");
    // The link leads to the folder above the root. A tree that followed it would come back to
    // "Gantt Parts" and descend without end.
    fs::create_directory_symlink(program_, Root() / "Link");
    EXPECT_EQ(Sorted(SubFolders(folders_.root)), Sorted({W(Root() / "A"), W(Root() / "B")}));
    EXPECT_TRUE(HasSubfolder(W(Root() / "A")));
    EXPECT_FALSE(HasSubfolder(W(Root() / "B")));
    // A folder that does not exist counts as having no subfolder and raises no error.
    EXPECT_FALSE(HasSubfolder(W(program_ / "missing")));
}

TEST_F(TemplateFoldersTest, NewFoldersTakeOnlyPlainNamesInsideTheTemplatesFolder)
{
    // The parent may come with a closing slash, as here, or without one, as in the nested call
    // below. The folder made here is also needed later, by the row that expects "Plans" to exist
    // already.
    const FolderEditResult made = CreateTemplateFolder(folders_, folders_.root, L"Plans");
    EXPECT_TRUE(made.done);
    EXPECT_TRUE(fs::is_directory(Root() / "Plans"));
    EXPECT_TRUE(CreateTemplateFolder(folders_, W(Root() / "Plans"), L"2027").done);

    // By its text this path lies inside the root, but it resolves to the program folder, so
    // comparing strings would not be enough to refuse it.
    fs::create_directory_symlink(program_, Root() / "Out");
    // The first four rows have a good parent and a bad name, the next a name already taken, and
    // the last three a good name with a parent outside. Each row therefore has one reason to be
    // refused, and its cause key shows which check caught it.
    const struct {
        std::wstring parent;
        std::wstring name;
        const wchar_t* cause;
    } refused[] = {
        {folders_.root, L"..", L"sTemplateFolderNameRefused"},
        {folders_.root, L".", L"sTemplateFolderNameRefused"},
        {folders_.root, L"a/b", L"sTemplateFolderNameRefused"},
        {folders_.root, L"", L"sTemplateFolderNameRefused"},
        {folders_.root, L"Plans", L"sTemplateFolderExists"},
        {W(program_), L"x", L"sTemplateFolderOutside"},
        {folders_.root + L"../Skins", L"x", L"sTemplateFolderOutside"},
        {W(Root() / "Out"), L"x", L"sTemplateFolderOutside"},
    };
    for (const auto& row : refused) {
        const FolderEditResult result = CreateTemplateFolder(folders_, row.parent, row.name);
        EXPECT_FALSE(result.done) << std::string(row.name.begin(), row.name.end());
        EXPECT_EQ(result.causeKey, row.cause) << std::string(row.name.begin(), row.name.end());
    }
    // A refusal in the result does not prove that nothing was written. The three outside rows
    // would have left "x" in one of these two places; the one through the link would have made it
    // in the program folder.
    EXPECT_FALSE(fs::exists(program_ / "x"));
    EXPECT_FALSE(fs::exists(program_ / "Skins" / "x"));
}

TEST_F(TemplateFoldersTest, DeletingAFolderNeverReachesOutside)
{
    fs::create_directories(Root() / "A" / "B");
    WriteFile(Root() / "A" / "B" / "t.rux3");
    // The marker file in the folder both links point to. If a deletion ever followed a link, it
    // would be gone.
    WriteFile(program_ / "Skins" / "keep");
    // A link inside the folder and a link as the folder: only the links go.
    fs::create_directory_symlink(program_ / "Skins", Root() / "A" / "ToSkins");
    fs::create_directory_symlink(program_ / "Skins", Root() / "Link");

    EXPECT_TRUE(DeleteTemplateFolder(folders_, W(Root() / "Link")).done);
    // symlink_status looks at the link itself. Plain exists follows it and would also report false
    // for a link left behind whose target had been deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Root() / "Link")));
    EXPECT_TRUE(DeleteTemplateFolder(folders_, W(Root() / "A")).done);
    EXPECT_FALSE(fs::exists(Root() / "A"));
    EXPECT_TRUE(fs::exists(program_ / "Skins" / "keep")) << "what a link points to stays";

    // The root is refused with and without its closing slash, and so are its parent and a sibling
    // reached through "..". Deleting works only strictly below the root.
    const std::wstring refused[] = {folders_.root, W(Root()), folders_.root + L"..", W(program_),
                                    folders_.root + L"../Skins"};
    for (const std::wstring& folder : refused) {
        const FolderEditResult result = DeleteTemplateFolder(folders_, folder);
        EXPECT_FALSE(result.done) << std::string(folder.begin(), folder.end());
        EXPECT_EQ(result.causeKey, L"sTemplateFolderOutside");
    }
    EXPECT_TRUE(fs::exists(program_ / "Skins" / "keep"));
    EXPECT_TRUE(fs::is_directory(Root()));
    // A path inside the root that does not exist gets a cause of its own, so it is not mistaken
    // for one outside.
    EXPECT_EQ(DeleteTemplateFolder(folders_, W(Root() / "gone")).causeKey, L"sTemplateFolderMissing");
}

} // namespace rux::templates::tests
