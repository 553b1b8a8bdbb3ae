// The templates, skins and background pictures that come with the program can
// all be listed and loaded.

#include "app/taskui/templates/TemplateFolders.h"
#include "app/taskui/templates/TemplateName.h"

#include "common/files/WidePath.h"
#include "common/preview/PackagePreview.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rux::templates::tests {

namespace fs = std::filesystem;

namespace {

// Built on the first call and shared by both tests, from the resource directory the build passes
// in as a macro.
const TemplateFolders& Shipped()
{
    static const TemplateFolders folders = TemplateFolders::Beside(RUX_RESOURCES_DIR);
    return folders;
}

// Takes ownership of the bitmap and deletes it at once, so the loops below do not pile up GDI
// objects.
bool Loads(HBITMAP bitmap)
{
    if (!bitmap)
        return false;
    DeleteObject(bitmap);
    return true;
}

} // namespace

TEST(ShippedPartsTest, EveryTemplateHasANameAndAPicture)
{
    std::vector<std::wstring> folders{Shipped().root};
    int packages = 0;
    // The list grows while it is walked, which visits the folders level by level. An index is
    // needed here, since push_back may invalidate iterators.
    for (std::size_t index = 0; index < folders.size(); ++index) {
        for (const std::wstring& sub : SubFolders(folders[index]))
            folders.push_back(sub);
        for (const std::wstring& package : TemplateFiles(folders[index])) {
            ++packages;
            const std::string shown(package.begin(), package.end());
            std::wstring name;
            EXPECT_TRUE(ReadTemplateName(common::PathFromWide(package), &name)) << shown;
            // Reading succeeds with an empty name when the document is not well-formed, so the
            // result alone would not catch a broken template.
            EXPECT_FALSE(name.empty()) << shown;
            EXPECT_TRUE(Loads(common::LoadPackagePicture(common::PathFromWide(package)))) << shown;
        }
    }
    // Without this the test would pass on an empty or missing folder, where the loop checks
    // nothing.
    EXPECT_GT(packages, 0);
}

TEST(ShippedPartsTest, EverySkinHasItsSevenPartsAndEveryBackgroundLoads)
{
    const wchar_t* parts[] = {L"BarLeft.bmp",     L"BarCenter.bmp",  L"BarRight.bmp", L"GroupLeft.bmp",
                              L"GroupCenter.bmp", L"GroupRight.bmp", L"Milestone.bmp"};
    const std::vector<std::wstring> skins = SubFolders(Shipped().Skins());
    // Guards the loop below in the same way: no skins would mean no checks.
    EXPECT_GE(skins.size(), 2u);
    for (const std::wstring& skin : skins)
        for (const wchar_t* part : parts)
            EXPECT_TRUE(Loads(LoadBitmapFile((skin + L"/" + part).c_str())))
                << std::string(skin.begin(), skin.end()) << " " << std::string(part, part + wcslen(part));
    const std::vector<std::wstring> pictures = PlainFiles(Shipped().Backgrounds());
    EXPECT_FALSE(pictures.empty());
    for (const std::wstring& picture : pictures)
        EXPECT_TRUE(Loads(LoadBitmapFile(picture.c_str()))) << std::string(picture.begin(), picture.end());
}

} // namespace rux::templates::tests
