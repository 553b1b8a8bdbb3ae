// The built module registered into the test's own registry and data folder:
// its keys, the handler named for both package extensions, the desktop's
// thumbnailer entry and MIME package beside them, creation by CLSID, and what
// unregistering removes and keeps.

#include "thumbnail/ThumbnailRegistration.h"

#include "common/desktop/DesktopFiles.h"
#include "common/files/WidePath.h"
#include "common/preview/tests/PreviewFixtures.h"
#include "interfaces/RuxThumbnail/RuxThumbnailLib.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/Persist.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/shell/ExtractImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace ClassesRootKeys;

// Loads the built thumbnail module as a shared library, calls its register and unregister exports
// and checks the registry and the user's desktop files after each call. Between the two calls the
// handler is created by its CLSID and draws a small package, which works only while the
// registration stands. The values read back are compared with literals, so a changed identifier in
// the module shows up here. The handler's interfaces live in an inner block, so they are released
// before the module is unregistered.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    // A file that could not be opened yields no characters, so the result is an empty string and a
    // search in it fails like one for missing text.
    text << in.rdbuf();
    return text.str();
}

TEST(ThumbnailModule, RegistersCreatesAndUnregisters)
{
    // The same folder is used to find the module and, further down, to build the path expected in
    // the thumbnailer entry, so both follow RUX_BINARY_DIR or fall back to the current directory.
    const fs::path binaries = std::getenv("RUX_BINARY_DIR") ? std::getenv("RUX_BINARY_DIR") : ".";
    // RTLD_NOW resolves the module's functions at load time, so an unresolved one fails here with
    // a message from dlerror instead of in the middle of a later call.
    void* module = dlopen((binaries / "RuxThumbnail.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"));
    auto unregisterServer = reinterpret_cast<DllUnregisterServerFunction>(dlsym(module, "DllUnregisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    ASSERT_EQ(registerServer(), S_OK);

    const std::wstring clsid = L"{82B2E502-E86B-4451-AD3E-3801ED5D4819}";
    const std::wstring classKey = L"CLSID\\" + clsid;
    const std::wstring handler = L"\\ShellEx\\{BB2E617C-0920-11D1-9A0B-00C04FC2D6C1}";
    EXPECT_EQ(ReadText(classKey), std::wstring(L"RuxThumbnailHandler Class"));
    EXPECT_EQ(ReadText(classKey + L"\\InprocServer32", L"ThreadingModel"), std::wstring(L"Apartment"));
    EXPECT_EQ(ReadText(classKey, L"AppID"), std::wstring(L"{1087D5E7-EBA0-4943-9307-27D7165C4529}"));
    EXPECT_EQ(ReadText(classKey + L"\\TypeLib"), std::wstring(L"{41AD1D31-254B-4C1C-8306-C9522FC4FFD1}"));
    EXPECT_TRUE(KeyExists(classKey + L"\\Programmable"));
    EXPECT_EQ(ReadText(L"RuxThumbnail.RuxThumbnailHandler\\CurVer"),
              std::wstring(L"RuxThumbnail.RuxThumbnailHandler.1"));
    EXPECT_EQ(ReadText(L"AppID\\RuxThumbnail.DLL", L"AppID"), std::wstring(L"{1087D5E7-EBA0-4943-9307-27D7165C4529}"));
    EXPECT_EQ(ReadText(L"AppID\\{1087D5E7-EBA0-4943-9307-27D7165C4529}"), std::wstring(L"RuxThumbnail"));
    EXPECT_TRUE(KeyExists(L"TypeLib\\{41AD1D31-254B-4C1C-8306-C9522FC4FFD1}"));
    for (const wchar_t* extension : {L".rux2", L".rux3"})
        EXPECT_EQ(ReadText(extension + handler), clsid) << extension;
    const rux::common::DesktopFilePaths paths = rux::common::UserDesktopFilePaths();
    // The newline at the end of the searched text pins the end of the path, so a longer program
    // name that merely starts the same way does not match.
    EXPECT_NE(ReadFile(paths.thumbnailer).find("TryExec=" + (binaries / "ruxthumbnailer").string() + "\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(paths.mimePackage));

    // Created by its CLSID as a file manager would, and drawing a package's picture.
    std::string pattern = (fs::temp_directory_path() / "rux-thumbnail-module-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so from here on the pattern
    // holds the name of the folder that was made.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path package = fs::path(pattern) / "plan.rux3";
    ASSERT_TRUE(rux::common::testing::WritePackage(package, "Image.jpeg",
                                                   rux::common::testing::SolidJpeg(30, 30, RGB(200, 0, 0))));
    {
        CComPtr<IPersistFile> persist;
        ASSERT_EQ(CoCreateInstance(CLSID_RuxThumbnailHandler, nullptr, CLSCTX_INPROC_SERVER, IPersistFile::iid,
                                   reinterpret_cast<void**>(&persist)),
                  S_OK);
        ASSERT_EQ(persist->Load(rux::common::WideFromPath(package).c_str(), 0), S_OK);
        CComPtr<IExtractImage> extract;
        ASSERT_EQ(persist->QueryInterface(IExtractImage::iid, reinterpret_cast<void**>(&extract)), S_OK);
        const SIZE size{32, 32};
        DWORD flags = 0;
        // The size and colour depth are passed only here, since Extract takes nothing but the
        // place for its result; the call therefore has to come first.
        ASSERT_EQ(extract->GetLocation(nullptr, 0, nullptr, &size, 24, &flags), S_OK);
        HBITMAP bitmap = nullptr;
        ASSERT_EQ(extract->Extract(&bitmap), S_OK);
        // JPEG is lossy, so the pixel is compared with a tolerance. A picture of 30 by 30 shown in
        // 32 by 32 covers the centre point 16, 16 whether or not it is scaled up.
        EXPECT_TRUE(rux::common::testing::Near(rux::common::testing::PixelAt(bitmap, 16, 16), RGB(200, 0, 0)));
        // Extract hands the bitmap over to its caller, who has to delete it.
        DeleteObject(bitmap);
    }
    fs::remove_all(pattern);

    ASSERT_EQ(unregisterServer(), S_OK);
    // The key names are plain ASCII, so copying them character by character into a narrow string
    // for the failure message loses nothing.
    for (const std::wstring& gone :
         {classKey + L"\\InprocServer32", std::wstring(L"RuxThumbnail.RuxThumbnailHandler"),
          std::wstring(L"RuxThumbnail.RuxThumbnailHandler.1"), std::wstring(L"AppID\\RuxThumbnail.DLL"),
          std::wstring(L"TypeLib\\{41AD1D31-254B-4C1C-8306-C9522FC4FFD1}"), std::wstring(L".rux3") + handler,
          std::wstring(L".rux2") + handler})
        EXPECT_FALSE(KeyExists(gone)) << std::string(gone.begin(), gone.end());
    // The extensions' own keys stay: other programs may hang their handlers there.
    EXPECT_TRUE(KeyExists(L".rux3\\ShellEx"));
    EXPECT_FALSE(fs::exists(paths.thumbnailer));
    EXPECT_FALSE(fs::exists(paths.mimePackage));
}

} // namespace
