// The choosers through an injected provider: folders kept below the root,
// colours and fonts passed back; font descriptions and the family list.

#include "platform/choosers/ChooserServices.h"
#include "platform/choosers/FontDescriptions.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace rux::choosers;

namespace {

// Answers at once with whatever a test has set and keeps copies of the colour and folder requests,
// so that a test can check what reached the provider.
class ScriptedChoosers : public IChooserProvider {
public:
    ColorAnswer ChooseColor(const ColorRequest& request) override
    {
        colorRequests.push_back(request);
        return color;
    }
    FontAnswer ChooseFont(const FontRequest&) override { return font; }
    FolderAnswer BrowseForFolder(const FolderRequest& request) override
    {
        folderRequests.push_back(request);
        return folder;
    }
    ColorAnswer color;
    FontAnswer font;
    FolderAnswer folder;
    std::vector<ColorRequest> colorRequests;
    std::vector<FolderRequest> folderRequests;
};

TEST(FolderBrowser, OnlyAFolderAtOrBelowTheRootIsAccepted)
{
    struct Case {
        std::wstring root;
        FolderAnswer chosen;
        bool accepted;
        std::wstring path;
    };
    // The rows take the root itself, a trailing slash that the result drops, a sibling whose name
    // only begins like the root's, a path that climbs out through "..", the root's parent, a
    // cancelled dialog, an accepted but empty path, and an empty root, which sets no bound.
    const Case cases[] = {
        {L"/opt/rux/Gantt Parts", {true, L"/opt/rux/Gantt Parts"}, true, L"/opt/rux/Gantt Parts"},
        {L"/opt/rux/Gantt Parts/", {true, L"/opt/rux/Gantt Parts/A/"}, true, L"/opt/rux/Gantt Parts/A"},
        {L"/opt/rux/Gantt Parts", {true, L"/opt/rux/Gantt Parts Old"}, false, L""},
        {L"/opt/rux/Gantt Parts", {true, L"/opt/rux/Gantt Parts/../Skins"}, false, L""},
        {L"/opt/rux/Gantt Parts", {true, L"/opt/rux"}, false, L""},
        {L"/opt/rux/Gantt Parts", {false, L"/opt/rux/Gantt Parts/A"}, false, L""},
        {L"/opt/rux/Gantt Parts", {true, L""}, false, L""},
        {L"", {true, L"/home/user/x"}, true, L"/home/user/x"},
    };
    for (const Case& c : cases) {
        ScriptedChoosers provider;
        // Declared after the provider, so it is destroyed first and never outlives the object it
        // refers to.
        ScopedChooserProvider scope(provider);
        provider.folder = c.chosen;
        const FolderAnswer answer = BrowseForFolder({nullptr, L"sTemplateBrowseForFolderTitle", c.root, {}});
        // Narrowing character by character is enough for a label, as these paths are plain ASCII.
        const std::string label(c.chosen.path.begin(), c.chosen.path.end());
        EXPECT_EQ(answer.accepted, c.accepted) << label;
        EXPECT_EQ(answer.path, c.path) << label;
        // One request per case: a refused folder does not bring the dialog up again. The assertion
        // also guards the index below.
        ASSERT_EQ(provider.folderRequests.size(), 1u);
        // The provider sees the root as the caller wrote it, trailing slash included.
        EXPECT_EQ(provider.folderRequests[0].root, c.root);
    }
}

TEST(ColorChooser, TheRequestReachesTheProviderAndItsAnswerComesBack)
{
    ScriptedChoosers provider;
    ScopedChooserProvider scope(provider);
    provider.color = {true, RGB(10, 20, 30), {}};
    // A slot other than the first shows that custom colours keep their positions.
    provider.color.customColors[3] = RGB(1, 2, 3);
    ColorRequest request;
    request.color = RGB(255, 255, 255);
    const ColorAnswer answer = ChooseColor(request);
    ASSERT_EQ(provider.colorRequests.size(), 1u);
    EXPECT_EQ(provider.colorRequests[0].color, RGB(255, 255, 255));
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.color, RGB(10, 20, 30));
    EXPECT_EQ(answer.customColors[3], RGB(1, 2, 3));
}

TEST(FontDescriptions, AFontAndItsDescriptionAgree)
{
    struct Case {
        double points;
        bool bold;
        bool italic;
        bool underline;
    };
    // The application's own family saves naming one that may not be installed.
    const QString family = QApplication::font().family();
    for (const Case& c : {Case{10, false, false, false}, Case{12, true, false, true}, Case{26, false, true, false},
                          Case{8.5, true, true, false}}) {
        QFont font(family);
        font.setPointSizeF(c.points);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        const LOGFONTW description = DescriptionOfFont(font);
        // A negative height means character height, a positive one cell height, so the sign
        // matters for the size.
        EXPECT_LT(description.lfHeight, 0);
        // Heights are whole pixels, so a size can shift a little. At 96 dots per inch 8.5 points
        // are 11.33 pixels; 11 pixels are 8.25 points, 2.5 tenths away and within the 4 allowed.
        EXPECT_NEAR(PointSizeTenths(description), c.points * 10, 4) << c.points;
        EXPECT_EQ(description.lfWeight, c.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(description.lfItalic != 0, c.italic);
        EXPECT_EQ(description.lfUnderline != 0, c.underline);
        EXPECT_EQ(QString::fromWCharArray(description.lfFaceName), family);
        const QFont back = FontOfDescription(description);
        EXPECT_NEAR(back.pointSizeF(), c.points, 0.4);
        EXPECT_EQ(back.bold(), c.bold);
        EXPECT_EQ(back.italic(), c.italic);
    }
}

TEST(FontDescriptions, ALongFaceNameIsCutToTheDescriptionsRoom)
{
    QFont font(QString(40, QLatin1Char('F')));
    const LOGFONTW description = DescriptionOfFont(font);
    // The last place belongs to the terminator: of 40 letters, 31 fit in the 32 places.
    EXPECT_EQ(std::wstring(description.lfFaceName).size(), size_t(LF_FACESIZE - 1));
}

TEST(FontFamilies, EachInstalledFamilyOnceInNameOrder)
{
    const std::vector<FontFamilyInfo> families = EnumerateFontFamilies();
    // With an empty list the loop below would compare nothing and pass.
    ASSERT_FALSE(families.empty());
    // Each name must be strictly less than the next, so a family listed twice fails just as one
    // out of order does, even if the two differ only in case.
    for (size_t i = 1; i < families.size(); ++i)
        EXPECT_LT(QString::fromStdWString(families[i - 1].name)
                      .compare(QString::fromStdWString(families[i].name), Qt::CaseInsensitive),
                  0);
}

} // namespace
