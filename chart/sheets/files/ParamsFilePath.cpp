/*
 * Works out the one path for the parameter file, trying the user's folder first and the program's
 * folder second.
 */
#include "chart/sheets/files/ParamsFilePath.h"

#include "platform/files/UserFolders.h"

#include <system_error>

namespace rux::sheets {

namespace {

std::filesystem::path ProgramFolder()
{
    // On an error the folder is empty, and the fallback becomes the relative path Rux/Params.xml.
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace

std::filesystem::path ParamsFilePath(ParamsFileMode mode)
{
    return ParamsFilePath(mode, std::filesystem::path(UserFolders::LocalApplicationData()), ProgramFolder());
}

std::filesystem::path ParamsFilePath(ParamsFileMode mode, const std::filesystem::path& localApplicationData,
                                     const std::filesystem::path& programFolder)
{
    std::error_code error;
    if (!localApplicationData.empty()) {
        std::filesystem::path own = localApplicationData / "Kestrelway" / "RuxGanttPro2" / "Params.xml";
        // Writing takes this path even before a file exists there; Reading needs a regular file.
        if (mode == ParamsFileMode::Writing || std::filesystem::is_regular_file(own, error))
            return own;
    }
    const std::filesystem::path beside = programFolder / "Rux";
    // A failure here is not reported; the path is returned all the same.
    std::filesystem::create_directories(beside, error);
    return beside / "Params.xml";
}

} // namespace rux::sheets
