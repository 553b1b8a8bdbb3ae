/*
 * Works out where a user's attachments are kept, empties such a folder, and turns sizes and dates
 * into the forms attachments need. The folder and file helpers work on a best-effort basis: they
 * swallow file system errors, so a caller learns of a missing folder only when it uses the path.
 * The conversions touch no files and keep no state.
 */
#include "common/files/AttachmentFiles.h"

#include "common/files/ModuleFolder.h"
#include "common/files/WidePath.h"

#include "platform/files/UserFolders.h"
#include "platform/oleaut/text/OleDate.h"

#include <filesystem>

namespace rux::common {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t FileTimeStepsPerSecond = 10'000'000;
constexpr std::int64_t DaysFrom1601ToOleDayZero = 109'205; // 1601-01-01 to 1899-12-30

// Creates the folder unless it is there; a failure is left for the caller's next step to meet.
void CreateFolderIfMissing(const fs::path& folder)
{
    std::error_code ignored;
    fs::create_directory(folder, ignored);
}

} // namespace

std::wstring FormatFileSize(std::uint64_t size)
{
    static const wchar_t* const Units[] = {L" bytes", L" KB", L" MB", L" GB"};
    std::uint64_t remainder = 0;
    int step = 0;
    // Only the last division's remainder is kept, and the decimal is cut, not rounded: 1300000
    // gives 1269 remainder 544, then 1 remainder 245, and 245 * 10 / 1024 is 2, so "1,2 MB".
    while (size > 1024 && step < 3) {
        remainder = size % 1024;
        size /= 1024;
        ++step;
    }
    const std::uint64_t tenths = remainder * 10 / 1024;
    std::wstring text = std::to_wstring(size);
    if (tenths != 0)
        text += L',' + std::to_wstring(tenths);
    return text + Units[step];
}

std::wstring GetUserAttachmentsFolder()
{
    const std::string localData = UserFolders::LocalApplicationData();
    if (localData.empty()) {
        // No per-user folder: the program's own folder takes the attachments.
        const fs::path folder = ModuleFolder() / "Attachments";
        CreateFolderIfMissing(folder);
        return WideFromPath(folder);
    }
    fs::path folder(localData);
    UserFolders::CreateFolderPath(localData);
    // create_directory makes a single level, so each parent has to be created before its child.
    for (const char* level : {"Kestrelway", "RuxGanttPro2", "Attachments"}) {
        folder /= level;
        CreateFolderIfMissing(folder);
    }
    return WideFromPath(folder);
}

void DeleteFolderFiles(const std::wstring& folder)
{
    std::error_code error;
    fs::directory_iterator entries(PathFromWide(folder), error);
    if (error)
        return;
    for (const fs::directory_entry& entry : entries) {
        std::error_code ignored;
        // The check follows symbolic links, so a link to a folder stays as well.
        if (entry.is_directory(ignored))
            continue;
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove(entry.path(), ignored);
    }
}

std::uint64_t DateToFileTime(DATE date)
{
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time))
        return 0;
    SYSTEMTIME day = time;
    day.wHour = day.wMinute = day.wSecond = 0;
    DATE wholeDay = 0;
    SystemTimeToVariantTime(&day, &wholeDay);
    // Taking the day from midnight and adding the clock time separately also works before day
    // zero, where an OLE fraction still counts forward: -1.25 is 06:00 on day -1, so 109204 days
    // plus 21600 seconds.
    const std::int64_t days = std::int64_t(wholeDay) + DaysFrom1601ToOleDayZero;
    const std::int64_t seconds = days * 86'400 + time.wHour * 3'600 + time.wMinute * 60 + time.wSecond;
    // Dates before 1601 would be negative and wrap in the unsigned result, so they become 0.
    return seconds < 0 ? 0 : std::uint64_t(seconds) * FileTimeStepsPerSecond;
}

} // namespace rux::common
