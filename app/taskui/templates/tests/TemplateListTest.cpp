// What the template list holds after each fill, and deleting a template file.

#include "app/taskui/templates/TemplateListModel.h"
#include "app/taskui/templates/tests/TemplateFixtures.h"

#include "common/files/WidePath.h"

#include <algorithm>

namespace rux::templates::tests {

namespace fs = std::filesystem;

namespace {

class TemplateListTest : public TemplateFolderTest {
protected:
    TemplateListModel model_{{
        [](const std::wstring&) { return QImage(2, 2, QImage::Format_RGB32); },
        [this](const std::wstring& path) {
            picturesAsked_.push_back(path);
            return QImage();
        },
        [] { return QImage(1, 1, QImage::Format_RGB32); },
        [](const std::wstring& key) { return L"[" + key + L"]"; },
    }};
    std::vector<std::wstring> picturesAsked_;
};

std::vector<std::wstring> Titles(const TemplateListModel& model)
{
    std::vector<std::wstring> titles;
    for (const TemplateListItem& item : model.Items())
        titles.push_back(item.title);
    return titles;
}

} // namespace

TEST_F(TemplateListTest, TemplatesAreListedWithTitleNameAndPicture)
{
    WritePackage(Root() / "Plan 1.rux3", {{"Document.xml", Utf16Document(L"<project name=\"Plan\"/>")}});
    WritePackage(Root() / "B.RUX3", {{"Document.xml", Utf16Document(L"<project name=\"Big\"/>")}});
    // Filling with skins first leaves a None line and another kind behind. The checks below then
    // show that filling with templates replaces both and does not append.
    model_.FillSkins(folders_.Skins());
    model_.FillTemplates(folders_.root);
    EXPECT_EQ(model_.Kind(), TemplateListKind::Templates);
    ASSERT_EQ(model_.Items().size(), 1u);
    const TemplateListItem& item = model_.Items()[0];
    EXPECT_EQ(item.path, W(Root() / "Plan 1.rux3"));
    EXPECT_EQ(item.title, L"Plan 1");
    EXPECT_EQ(item.description, L"Plan");
    EXPECT_FALSE(item.icon.isNull());

    // An empty path and a missing folder are treated differently: the first keeps the current
    // lines, the second clears them.
    model_.FillTemplates(L"");
    EXPECT_EQ(model_.Items().size(), 1u) << "an empty path changes nothing";
    model_.FillTemplates(W(program_ / "missing"));
    EXPECT_TRUE(model_.Items().empty());
}

TEST_F(TemplateListTest, SkinsAndBackgroundsStartWithNone)
{
    fs::create_directories(program_ / "Skins" / "Blue");
    fs::create_directories(program_ / "Skins" / "Green");
    // Skins are folders and backgrounds are files, so each folder also holds an entry of the wrong
    // sort that must not show up.
    WriteFile(program_ / "Skins" / "readme.txt");
    WriteFile(program_ / "Backgrounds" / "Sky.png");
    WriteFile(program_ / "Backgrounds" / "notes.txt");
    fs::create_directories(program_ / "Backgrounds" / "folder");

    model_.FillSkins(folders_.Skins());
    EXPECT_EQ(model_.Kind(), TemplateListKind::Skins);
    std::vector<std::wstring> titles = Titles(model_);
    ASSERT_EQ(titles.size(), 3u) << "files in Skins are no skins";
    EXPECT_EQ(titles[0], L"[sNone]");
    // The None line has its translated title as its path too, so this path names no file.
    EXPECT_EQ(model_.Items()[0].path, L"[sNone]");
    // The None line must stay first, so only the lines after it are sorted; their order on disk is
    // unspecified.
    std::sort(titles.begin() + 1, titles.end());
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"[sNone]", L"Blue", L"Green"}));
    EXPECT_EQ(model_.Items()[1].description, L"[sSkin]");
    EXPECT_FALSE(model_.Items()[1].icon.isNull());

    model_.FillBackgrounds(folders_.Backgrounds());
    EXPECT_EQ(model_.Kind(), TemplateListKind::Backgrounds);
    titles = Titles(model_);
    ASSERT_EQ(titles.size(), 3u) << "every file is offered, whatever its type; folders are not";
    std::sort(titles.begin() + 1, titles.end());
    // Comparison goes by character code, so the capital in "Sky" sorts before "notes".
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"[sNone]", L"Sky", L"notes"}));
    EXPECT_EQ(model_.Items()[0].description, L"[sBackgroundImage]");
    // The list has been growing since the start of the test. Two entries for the two background
    // files therefore also mean that filling the skins asked for no picture here.
    EXPECT_EQ(picturesAsked_.size(), 2u) << "the None line names no file to load";
}

TEST_F(TemplateListTest, AFailedDeletionKeepsTheLine)
{
    WritePackage(Root() / "A.rux3", {{"Document.xml", Utf16Document(L"<project name=\"A\"/>")}});
    WritePackage(Root() / "B.rux3", {{"Document.xml", Utf16Document(L"<project name=\"B\"/>")}});
    model_.FillTemplates(folders_.root);
    ASSERT_EQ(model_.Items().size(), 2u);
    // Which package comes second is not fixed, so the path is taken from the model and not
    // assumed.
    const std::wstring kept = model_.Items()[1].path;
    // The file cannot go: something else stands at its place now.
    fs::remove(common::PathFromWide(kept));
    // The folder gets a child because a plain remove would also take an empty folder, and the
    // deletion would then succeed.
    fs::create_directories(common::PathFromWide(kept) / "busy");
    EXPECT_FALSE(model_.DeleteTemplate(1));
    EXPECT_EQ(model_.Items().size(), 2u);
    // An index past the end returns false and leaves the list alone.
    EXPECT_FALSE(model_.DeleteTemplate(5));

    const std::wstring gone = model_.Items()[0].path;
    EXPECT_TRUE(model_.DeleteTemplate(0));
    EXPECT_FALSE(fs::exists(common::PathFromWide(gone)));
    ASSERT_EQ(model_.Items().size(), 1u);
    // The remaining line has moved from index 1 to 0, so an index held across a successful
    // deletion no longer names the same template.
    EXPECT_EQ(model_.Items()[0].path, kept);
}

} // namespace rux::templates::tests
