// Times the thumbnail command as a file manager runs it, on a package of N
// tasks (a Document.xml of about 500 bytes a task) with 1,000 attachments and
// a chart picture of 1600 x 1000 pixels. Prints "thumbnail <N> <milliseconds>"
// (the median of five runs of the command, after one unmeasured run) and the
// largest peak memory of the command over those runs as
// "thumbnail_peak_mb <N> <megabytes>" (what GNU time -v reports as its maximum
// resident set size). "thumbnail_draw <N> <milliseconds>" is the same picture
// drawn and encoded inside this process (median of five), without the command's
// start, most of which is loading its shared libraries.
//
//   thumb_cmd_bench [N ...]     (default 1000 10000 100000)

#include "bench/support/BenchTiming.h"
#include "common/preview/PackagePreview.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/zip/ZipWriter.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Builds one zip package per requested size and has the ruxthumbnailer program turn it into a PNG
// in child processes, then draws the same package again inside this process. The chart picture is
// encoded once and goes into each package, so from one size to the next only the task document
// grows. A failed step ends the process through Fail, so each printed figure rests on five
// successful runs. The child processes inherit this process's environment through environ.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Ends the process with status 1 and never returns, so code after a failed check can rely on the
// step having worked.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "thumb_cmd_bench: %s\n", what);
    std::exit(1);
}

// A chart-like picture: rows of bars on white, as JPEG.
std::vector<std::uint8_t> ChartPicture()
{
    constexpr int width = 1600, height = 1000;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    HBRUSH bar = CreateSolidBrush(RGB(60, 110, 200));
    for (int row = 0; row < 50; ++row) {
        // The remainders vary the bars while keeping right beyond left: row 25 runs from 40 + 925
        // % 900 = 65 to 240 + 1325 % 1300 = 265. Row 49 spans 990 to 1004 and is clipped at the
        // bitmap's bottom edge.
        const RECT rect{40 + (row * 37) % 900, 10 + row * 20, 240 + (row * 53) % 1300, 24 + row * 20};
        FillRect(dc, &rect, bar);
    }
    DeleteObject(bar);
    // The bitmap must be out of the device context before it is encoded and deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    std::vector<std::uint8_t> bytes;
    if (!SaveBitmapToMemory(bitmap, L"image/jpeg", bytes))
        Fail("the picture cannot be encoded");
    DeleteObject(bitmap);
    return bytes;
}

// Entries are written one after another: Document.xml is streamed and must be closed before the
// picture and the attachments are added, and Commit comes last.
void WritePackage(const fs::path& path, long tasks, const std::vector<std::uint8_t>& picture)
{
    rux::zip::ZipWriter zip;
    if (!zip.Create(path) || !zip.OpenEntry("Document.xml", rux::zip::Compression::Fastest))
        Fail("the package cannot be created");
    const auto write = [&](const std::string& text) {
        if (!zip.WriteEntry({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}))
            Fail("the document cannot be written");
    };
    write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><project name=\"Bench\"><tasks>");
    std::string chunk;
    for (long task = 1; task <= tasks; ++task) {
        chunk += "<task id=\"" + std::to_string(task) + "\" name=\"Task " + std::to_string(task) +
                 "\" start=\"46076.333333333336\" finish=\"46080.708333333336\" duration=\"4.375\" "
                 "complete=\"0.25\" priority=\"5\" color=\"16744448\" resources=\"Team " +
                 std::to_string(task % 97) + "\" notes=\"Check the order of the boxes before the move.\"/>";
        // Flushing at about 1 MiB keeps the text held here small however many tasks there are.
        if (chunk.size() > (1 << 20)) {
            write(chunk);
            chunk.clear();
        }
    }
    // Writes the tasks left since the last flush; with no tasks the document is still well formed.
    write(chunk + "</tasks></project>");
    if (!zip.CloseEntry() || !zip.AddEntry("Image.jpeg", picture))
        Fail("the package cannot be written");
    std::vector<std::uint8_t> attachment(4096);
    for (std::size_t at = 0; at < attachment.size(); ++at)
        attachment[at] = std::uint8_t((at * 131) ^ (at >> 3));
    for (int index = 0; index < 1000; ++index) {
        // Only the first byte differs between attachments, and it wraps at 256, so numbers 0 and
        // 256 have equal content under different names.
        attachment[0] = std::uint8_t(index);
        if (!zip.AddEntry("rux_attachments/attachment-" + std::to_string(index), attachment))
            Fail("an attachment cannot be written");
    }
    if (!zip.Commit())
        Fail("the package cannot be committed");
}

struct Run {
    double milliseconds;
    double peakMegabytes;
};

Run RunCommand(const fs::path& command, const fs::path& package, const fs::path& output)
{
    // These strings must outlive the spawn, because argv only points into them.
    const std::string program = command.string(), input = package.string(), out = output.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-s"),        const_cast<char*>("256"),
                    const_cast<char*>(input.c_str()),   const_cast<char*>(out.c_str()), nullptr};
    // The clock starts before the spawn, so process creation, library loading and exit all count.
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        Fail("the command cannot be started");
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so an earlier run's peak cannot leak into the
    // result. Death by a signal counts as failure, like a nonzero exit status.
    if (wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("the command failed");
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
    // Linux gives ru_maxrss in kilobytes, so 51200 becomes 50.0.
    return {spent.count(), usage.ru_maxrss / 1024.0};
}

// Uses the same 256 pixel size as the command line above; the PNG stays in memory, so no file
// writing is timed.
double DrawInProcess(const fs::path& package)
{
    const auto started = std::chrono::steady_clock::now();
    HBITMAP thumbnail = nullptr;
    if (rux::common::DrawPackagePreview(package, 256, 256, &thumbnail) != rux::common::PreviewResult::Drawn)
        Fail("the picture cannot be drawn");
    std::vector<BYTE> png;
    if (!SaveBitmapToMemory(thumbnail, L"image/png", png))
        Fail("the thumbnail cannot be encoded");
    DeleteObject(thumbnail);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
    return spent.count();
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path command = fs::path(argv[0]).parent_path() / "ruxthumbnailer";
    // The process id keeps benches running side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("rux-thumb-cmd-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::vector<std::uint8_t> picture = ChartPicture();
    for (long size : BenchSizes(argc, argv, {1000, 10000, 100000})) {
        const fs::path package = folder / "bench.rux3", output = folder / "thumbnail.png";
        WritePackage(package, size, picture);
        RunCommand(command, package, output);
        std::vector<double> times;
        double peak = 0;
        for (int run = 0; run < 5; ++run) {
            const Run measured = RunCommand(command, package, output);
            times.push_back(measured.milliseconds);
            peak = std::max(peak, measured.peakMegabytes);
        }
        // Once sorted, index 2 is the median of five; another number of runs needs another index.
        std::sort(times.begin(), times.end());
        std::printf("thumbnail %ld %.2f\n", size, times[2]);
        std::printf("thumbnail_peak_mb %ld %.1f\n", size, peak);
        // An untimed draw first, so one-time costs in this process stay out of the median.
        DrawInProcess(package);
        std::vector<double> draws;
        for (int run = 0; run < 5; ++run)
            draws.push_back(DrawInProcess(package));
        std::sort(draws.begin(), draws.end());
        std::printf("thumbnail_draw %ld %.2f\n", size, draws[2]);
        // Shows each size's lines at once even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    // With an error code, a failed cleanup neither throws nor changes the exit status.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
