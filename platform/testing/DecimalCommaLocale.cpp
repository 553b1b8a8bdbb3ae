#include "platform/testing/DecimalCommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace rux::testlocale {

namespace {

constexpr const char* kLocale = "de_DE.UTF-8";

// The folder the compiled locale is kept in, shared by the test runs of one user.
std::filesystem::path CompiledLocales()
{
    std::error_code error;
    return std::filesystem::temp_directory_path(error) / ("rux-test-locales-" + std::to_string(::getuid()));
}

// Compiles the locale into the folder once; a half-made one is never seen,
// since each run compiles into a folder of its own and moves it into place.
bool CompileLocale(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::exists(folder / kLocale / "LC_NUMERIC", error))
        return true;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path scratch = folder / ("making-" + std::to_string(::getpid()));
    const std::string command = "localedef -i de_DE -f UTF-8 '" + scratch.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(scratch / "LC_NUMERIC", error)) {
        std::filesystem::remove_all(scratch, error);
        return false;
    }
    std::filesystem::rename(scratch, folder / kLocale, error);
    std::filesystem::remove_all(scratch, error); // another run was first
    return std::filesystem::exists(folder / kLocale / "LC_NUMERIC", error);
}

} // namespace

ScopedDecimalCommaLocale::ScopedDecimalCommaLocale()
{
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = current != nullptr ? current : "C";
    if (std::setlocale(LC_NUMERIC, kLocale) != nullptr) {
        active_ = true;
        return;
    }
    const std::filesystem::path folder = CompiledLocales();
    if (!CompileLocale(folder)) {
        why_ = std::string(kLocale) + " is not installed and localedef cannot make it";
        return;
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
    active_ = std::setlocale(LC_NUMERIC, kLocale) != nullptr;
    if (!active_)
        why_ = std::string(kLocale) + " compiled into " + folder.string() + " does not load";
}

ScopedDecimalCommaLocale::~ScopedDecimalCommaLocale()
{
    std::setlocale(LC_NUMERIC, previous_.c_str());
}

} // namespace rux::testlocale
