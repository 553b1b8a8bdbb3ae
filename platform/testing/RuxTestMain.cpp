// The main function of every test executable: each test process gets its own
// registry and per-user folders in a fresh temporary folder, so no test reads
// or writes the user's own settings, logs or files. Variables already set
// (by a test runner or a developer) are kept. The runtime folder of named
// mutexes stays as it is: modules open their mutexes before main runs.
// The wall clock is fixed (see kTestsNow), so that no test depends on the day
// or the hour it runs; a test of the clock itself lets it run.

#include "platform/base/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The sanitizers' leak check reads the dynamic thread-local blocks of loaded
// modules through a hook that misreads the C library's newer layout and then
// crashes at exit; the blocks are left out of the check instead.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

namespace {

// Wednesday 2026-12-16, 12:00 UTC: the same day in every time zone from UTC-11 to UTC+11.
constexpr std::time_t kTestsNow = 1797422400;

class IsolatedUserFolders : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rux-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        root_ = pattern;
        SetIfUnset("RUX_REGISTRY_DIR", "registry");
        SetIfUnset("XDG_CONFIG_HOME", "config");
        SetIfUnset("XDG_DATA_HOME", "data");
        SetIfUnset("XDG_STATE_HOME", "state");
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }

private:
    void SetIfUnset(const char* variable, const char* folder)
    {
        if (std::getenv(variable) != nullptr)
            return;
        const std::filesystem::path path = root_ / folder;
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        ::setenv(variable, path.c_str(), 1);
    }

    std::filesystem::path root_;
};

} // namespace

// The font configuration library keeps its caches until the process ends; tests
// that measure text reach it. The C library keeps the locale search path of
// LOCPATH, which the decimal-comma locale of some tests sets. Neither is a leak
// of the code under test.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:__argz_add_sep\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new IsolatedUserFolders);
    rux::FixSystemClock(kTestsNow);
    return RUN_ALL_TESTS();
}
