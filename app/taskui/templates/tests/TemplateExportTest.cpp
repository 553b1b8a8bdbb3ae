// Saving a project as a template: the folder the dialog starts with, what its
// OK accepts and where the file goes, and the write through the adapter that
// handles "rux3".

#include "app/taskui/templates/TemplateExport.h"
#include "app/taskui/templates/tests/FakeExportAdapter.h"
#include "app/taskui/templates/tests/TemplateFixtures.h"

#include <fstream>
#include <iterator>

namespace rux::templates::tests {

namespace fs = std::filesystem;

namespace {

class TemplateExportTest : public TemplateFolderTest {};

// Narrows each character on its own, which is enough for the ASCII paths used here and serves only
// the failure messages.
std::string N(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A file that cannot be opened yields an empty string, so a comparison with expected text fails
// instead of throwing.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(TemplateExportTest, TheFolderStartsAtTheSelectedTemplateFolder)
{
    // The root ends in a slash, and the expected folder is what follows it with one slash in
    // front: root + "A/B" gives "/A/B". Whatever is not below the root falls back to "/". The last
    // row begins with the same letters as the root but names the sibling "Gantt Parts Old", so
    // comparing without the closing slash would wrongly match it.
    const struct {
        std::wstring selected;
        std::wstring folder;
    } cases[] = {
        {folders_.root, L"/"},
        {folders_.root + L"A", L"/A"},
        {folders_.root + L"A/B", L"/A/B"},
        {L"Skins", L"/"},
        {L"Backgrounds", L"/"},
        {L"", L"/"},
        {W(program_) + L"/Gantt Parts Old/A", L"/"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(PresetExportFolder(folders_.root, row.selected), row.folder) << N(row.selected);
}

TEST_F(TemplateExportTest, AChosenFolderCountsOnlyInsideTheTemplatesFolder)
{
    fs::create_directories(Root() / "A");
    // Unlike a selection in the tree, a choice outside gives an empty string and not "/", so the
    // caller can tell a refusal from the root itself. The root comes without its closing slash
    // here and must still count as inside. The last row begins with the root's text but leaves it
    // again through "..".
    const struct {
        std::wstring chosen;
        std::wstring folder;
    } cases[] = {
        {W(Root()), L"/"},  {W(Root() / "A"), L"/A"},        {W(program_ / "Gantt Parts Old"), L""},
        {W(program_), L""}, {W(Root()) + L"/../Skins", L""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ExportFolderFromChoice(folders_.root, row.chosen), row.folder) << N(row.chosen);
}

TEST_F(TemplateExportTest, OkAcceptsOnlyAPlainNameInAnExistingFolderInside)
{
    fs::create_directories(Root() / "A");
    fs::create_directories(program_ / "Outside");
    // The link stands inside the root but leads to an existing folder outside, so "/Link" can be
    // refused only by looking at where it really ends.
    fs::create_directory_symlink(program_ / "Outside", Root() / "Link");
    WriteFile(Root() / "A" / "Old.rux3");
    // "/A" and "/A/" must give the same file, without a doubled slash. Both slash directions count
    // as path separators in a name. "Old" is refused as existing and still gets its full path,
    // which a caller needs in order to replace it.
    const struct {
        std::wstring folder;
        std::wstring name;
        ExportCheck check;
        std::wstring file;
    } cases[] = {
        {L"/", L"Plan", ExportCheck::Accepted, W(Root() / "Plan.rux3")},
        {L"/A", L"Plan", ExportCheck::Accepted, W(Root() / "A" / "Plan.rux3")},
        {L"/A/", L"Plan", ExportCheck::Accepted, W(Root() / "A" / "Plan.rux3")},
        {L"/A", L"Old", ExportCheck::FileExists, W(Root() / "A" / "Old.rux3")},
        {L"/A", L"", ExportCheck::NoName, L""},
        {L"/A", L"../x", ExportCheck::BadName, L""},
        {L"/A", L"..\\x", ExportCheck::BadName, L""},
        {L"/A", L"..", ExportCheck::BadName, L""},
        {L"", L"Plan", ExportCheck::NoFolder, L""},
        {L"/B", L"Plan", ExportCheck::FolderMissing, L""},
        {L"/..", L"Plan", ExportCheck::FolderMissing, L""},
        {L"/../Skins", L"Plan", ExportCheck::FolderMissing, L""},
        {L"/Link", L"Plan", ExportCheck::FolderMissing, L""},
    };
    for (const auto& row : cases) {
        const ExportTarget target = CheckExport(folders_.root, row.folder, row.name);
        EXPECT_EQ(target.check, row.check) << N(row.folder) << " " << N(row.name);
        // An empty file in the row means the path is left unchecked, not that it is expected to be
        // empty.
        if (!row.file.empty()) {
            EXPECT_EQ(target.file, row.file) << N(row.folder) << " " << N(row.name);
        }
    }
}

TEST_F(TemplateExportTest, WritesThroughTheAdapterOfTheExtension)
{
    CComPtr<FakeExportAdapter> other = MakeComObject<FakeExportAdapter>();
    // This adapter stands first in the site and differs from the wanted extension in letter case
    // alone, so a search that ignored case would stop here and never reach the second one.
    other->extensions = {L"RUX3", L"xml"};
    CComPtr<FakeExportAdapter> packages = MakeComObject<FakeExportAdapter>();
    // The type expected below, 1, equals the zero-based position of "rux3" in this list.
    packages->extensions = {L"rux2", L"rux3"};
    int notices = 0;
    ExportSite site{
        {CComPtr<IGanttAdapter>(other.p), CComPtr<IGanttAdapter>(packages.p)}, nullptr, [&notices] { ++notices; }};

    const std::wstring file = W(Root() / "Plan.rux3");
    EXPECT_TRUE(ExportWithAdapter(site, file, 1));
    ASSERT_EQ(packages->exports.size(), 1u);
    EXPECT_EQ(packages->exports[0].type, 1);
    EXPECT_EQ(packages->exports[0].file, file);
    EXPECT_EQ(packages->exports[0].selected, VARIANT_TRUE) << "the selected flag reaches the adapter";
    EXPECT_EQ(packages->connects, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(other->exports.empty()) << "the letter case of the extension counts";

    EXPECT_TRUE(ExportWithAdapter(site, file, 0));
    EXPECT_EQ(packages->exports[1].selected, VARIANT_FALSE);

    // S_FALSE passes the SUCCEEDED test although it is not S_OK, so this row fails if the export
    // checks its result with that macro.
    packages->exportResult = S_FALSE;
    EXPECT_FALSE(ExportWithAdapter(site, file, 0)) << "only S_OK is success";

    ExportSite withoutPackages{{CComPtr<IGanttAdapter>(other.p)}, nullptr, [&notices] { ++notices; }};
    // Both sites count into the same variable, and the exports above have already raised it. It
    // has to go back to zero before the check that an export without an adapter sends no notice.
    notices = 0;
    EXPECT_FALSE(ExportWithAdapter(withoutPackages, file, 0)) << "no adapter for rux3";
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(ExportWithAdapter(site, W(Root() / "no extension"), 0));
}

// Replacing a template that is a link to a file outside "Gantt Parts": the
// link goes, the new template is a file in the folder, the outside file stays.
TEST_F(TemplateExportTest, ReplacingALinkedTemplateNeverWritesOutside)
{
    fs::create_directories(program_ / "Outside");
    const fs::path outside = program_ / "Outside" / "Kept.rux3";
    WriteFile(outside, "a template of another folder");
    fs::create_symlink(outside, Root() / "Old.rux3");
    // The check reports the existing link and still fills in the path, which the export below
    // takes as its target.
    const ExportTarget target = CheckExport(folders_.root, L"/", L"Old");
    ASSERT_EQ(target.check, ExportCheck::FileExists);

    CComPtr<FakeExportAdapter> packages = MakeComObject<FakeExportAdapter>();
    packages->extensions = {L"rux3"};
    packages->written = "new template";
    // No notice function is set, so the export must also succeed without one.
    ExportSite site{{CComPtr<IGanttAdapter>(packages.p)}, nullptr, {}};
    EXPECT_TRUE(ExportWithAdapter(site, target.file, 0));
    EXPECT_EQ(ReadBytes(outside), "a template of another folder");
    // Reading alone would follow a link that was still there. This check looks at the entry itself
    // and so proves that the link was replaced by a real file.
    EXPECT_FALSE(fs::is_symlink(Root() / "Old.rux3"));
    EXPECT_EQ(ReadBytes(Root() / "Old.rux3"), "new template");
}

} // namespace rux::templates::tests
