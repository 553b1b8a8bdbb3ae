// The thumbnail handler's interfaces: what it answers, the order a file manager
// calls it in (Load, GetLocation, Extract) and what Extract gives when a step is
// missing or the file is no package with a picture.

#include "thumbnail/RuxThumbnailHandler.h"

#include "common/files/WidePath.h"
#include "common/preview/tests/PreviewFixtures.h"
#include "platform/gdi/objects/Gdi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using rux::thumbnail::RuxThumbnailHandler;
using namespace rux::common::testing;

std::wstring Wide(const fs::path& path)
{
    return rux::common::WideFromPath(path);
}

constexpr COLORREF kBlue = RGB(20, 40, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each test gets its own folder and one handler object, held through two interfaces, so a Load
// through persist_ is seen by an Extract through extract_. TearDown deletes a single bitmap, so a
// test may extract into bitmap_ successfully only once.
class ThumbnailHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern must be writable and
        // afterwards holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "rux-thumbnail-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_EQ(CreateComObject<RuxThumbnailHandler>(IExtractImage::iid, reinterpret_cast<void**>(&extract_)), S_OK);
        ASSERT_EQ(extract_->QueryInterface(IPersistFile::iid, reinterpret_cast<void**>(&persist_)), S_OK);
    }
    void TearDown() override
    {
        if (bitmap_ != nullptr)
            DeleteObject(bitmap_);
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path Package(const std::vector<std::uint8_t>& picture)
    {
        // The path is the same on each call, so a second package in one test replaces the first.
        const fs::path path = folder_ / "plan.rux3";
        EXPECT_TRUE(WritePackage(path, "Image.jpeg", picture));
        return path;
    }
    HRESULT Locate(LONG width, LONG height, DWORD depth = 32)
    {
        const SIZE size{width, height};
        // Starts at something other than 0, so the check below shows that GetLocation wrote it.
        DWORD flags = 7;
        const HRESULT result = extract_->GetLocation(nullptr, 0, nullptr, &size, depth, &flags);
        EXPECT_EQ(flags, 0u);
        return result;
    }

    fs::path folder_;
    CComPtr<IExtractImage> extract_;
    CComPtr<IPersistFile> persist_;
    HBITMAP bitmap_ = nullptr;
};

TEST_F(ThumbnailHandler, AnswersItsInterfacesAndOnlyLoadOfTheFileOnes)
{
    for (const IID& iid :
         {IRuxThumbnailHandler::iid, IID_IDispatch, IPersistFile::iid, IExtractImage::iid, IID_IUnknown}) {
        // Declared inside the loop, so each reference is released before the next interface is
        // asked for.
        CComPtr<IUnknown> answer;
        EXPECT_EQ(extract_->QueryInterface(iid, reinterpret_cast<void**>(&answer)), S_OK) << GuidToString(iid).c_str();
    }
    CLSID clsid{};
    LPOLESTR current = nullptr;
    EXPECT_EQ(persist_->GetClassID(&clsid), E_NOTIMPL);
    EXPECT_EQ(persist_->IsDirty(), E_NOTIMPL);
    EXPECT_EQ(persist_->Save(L"/tmp/x", TRUE), E_NOTIMPL);
    EXPECT_EQ(persist_->SaveCompleted(L"/tmp/x"), E_NOTIMPL);
    EXPECT_EQ(persist_->GetCurFile(&current), E_NOTIMPL);
}

TEST_F(ThumbnailHandler, WidePictureIsExtractedFittedOnWhite)
{
    ASSERT_EQ(persist_->Load(Wide(Package(SolidJpeg(200, 100, kBlue))).c_str(), 0), S_OK);
    // The path and priority hold values beforehand to show that GetLocation leaves both alone.
    wchar_t path[4] = L"abc";
    DWORD priority = 5;
    const SIZE size{96, 96};
    DWORD flags = 9;
    ASSERT_EQ(extract_->GetLocation(path, 4, &priority, &size, 32, &flags), S_OK);
    EXPECT_EQ(std::wstring(path), L"abc");
    EXPECT_EQ(priority, 5u);
    EXPECT_EQ(flags, 0u);
    ASSERT_EQ(extract_->Extract(&bitmap_), S_OK);
    BITMAP description{};
    ASSERT_NE(GetObjectW(bitmap_, sizeof description, &description), 0);
    EXPECT_EQ(description.bmWidth, 96);
    EXPECT_EQ(description.bmHeight, 96);
    // A 200 x 100 picture fitted into 96 x 96 is scaled by 0.48 to 96 x 48, which leaves 24 white
    // rows above and below. Row 20 lies above the picture, row 48 in it and row 76 below it.
    EXPECT_EQ(PixelAt(bitmap_, 48, 20), kWhite);
    // JPEG is lossy, so the blue is compared with a tolerance; the white lies outside the picture
    // and must match exactly.
    EXPECT_TRUE(Near(PixelAt(bitmap_, 48, 48), kBlue));
    EXPECT_EQ(PixelAt(bitmap_, 48, 76), kWhite);
}

TEST_F(ThumbnailHandler, ExtractFailsWithoutEachStepBeforeIt)
{
    const fs::path package = Package(SolidJpeg(20, 20, kBlue));
    // Nothing loaded, a size given.
    ASSERT_EQ(Locate(96, 96), S_OK);
    EXPECT_EQ(extract_->Extract(&bitmap_), E_FAIL);
    EXPECT_EQ(bitmap_, nullptr);

    // A file loaded, no size told yet: the size starts at nothing, not at whatever memory held.
    CComPtr<IExtractImage> fresh;
    // A second object is needed because the first has already been told a size.
    ASSERT_EQ(CreateComObject<RuxThumbnailHandler>(IExtractImage::iid, reinterpret_cast<void**>(&fresh)), S_OK);
    CComPtr<IPersistFile> freshPersist;
    ASSERT_EQ(fresh->QueryInterface(IPersistFile::iid, reinterpret_cast<void**>(&freshPersist)), S_OK);
    ASSERT_EQ(freshPersist->Load(Wide(package).c_str(), 0), S_OK);
    EXPECT_EQ(fresh->Extract(&bitmap_), E_FAIL);
    // A depth without a size is not enough either.
    DWORD flags = 0;
    // A null size is accepted and stores the depth alone, so width and height are still 0 in the
    // Extract that follows.
    ASSERT_EQ(fresh->GetLocation(nullptr, 0, nullptr, nullptr, 32, &flags), S_OK);
    EXPECT_EQ(fresh->Extract(&bitmap_), E_FAIL);
    // The null pointer is checked before the missing size, so the answer is E_POINTER and not
    // E_FAIL.
    EXPECT_EQ(fresh->Extract(nullptr), E_POINTER);
    EXPECT_EQ(freshPersist->Load(nullptr, 0), E_INVALIDARG);
}

TEST_F(ThumbnailHandler, FilesWithoutAPictureFailAndUndecodablePicturesStayWhite)
{
    const fs::path xml = folder_ / "plain.rux3";
    // Plain XML under the package's extension is no archive, so there is no picture entry to find.
    std::ofstream(xml) << "<?xml version=\"1.0\"?><Project/>";
    ASSERT_EQ(persist_->Load(Wide(xml).c_str(), 0), S_OK);
    ASSERT_EQ(Locate(64, 64), S_OK);
    EXPECT_EQ(extract_->Extract(&bitmap_), E_FAIL);
    EXPECT_EQ(bitmap_, nullptr);

    // Here the picture entry exists but its four bytes are no JPEG. GetLocation is not called
    // again, as the 64 x 64 told above outlasts the second Load.
    ASSERT_EQ(persist_->Load(Wide(Package({'n', 'o', 'p', 'e'})).c_str(), 0), S_OK);
    ASSERT_EQ(extract_->Extract(&bitmap_), S_OK);
    // On a 64 x 64 bitmap these are the first, a middle and the last pixel of the diagonal.
    for (int at : {0, 31, 63})
        EXPECT_EQ(PixelAt(bitmap_, at, at), kWhite);
}

} // namespace
