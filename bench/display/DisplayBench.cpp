// display_bench PROGRAM DOCUMENT N [RUNS]: the program's start-up as a user
// sees it, on the X display named by DISPLAY with a window manager running and
// the program registered as installed. PROGRAM is started on DOCUMENT (of N
// tasks); each run prints the time from the start until a window's title names
// the document, "display_title N ms", and, Alt+F being pressed through the X
// server the moment the title shows, until the menu that key opens is mapped,
// "display_key N ms". The program is closed as a user closes it (Escape, then
// the window manager's close) before the next run. A first run warms the
// file cache and is not counted; the medians of RUNS runs (5 unless given)
// come last as "display_title_median N ms" and "display_key_median N ms". Beside
// each answer, the CPU time the program has used until then, all its threads,
// "display_key_cpu N ms", which the machine's other load moves less, and the
// pages it has touched first, "display_key_faults N pages", which it does not move.
// Pressing the key needs xdotool. With RUX_BENCH_INTERRUPT_AT_ANSWER set, the
// program is interrupted (SIGINT) at the answer instead, so that a profiler it
// runs under records only the start-up.

#include "bench/display/DisplayWatch.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using rux::bench::DisplayWatch;

constexpr auto kRunLimit = std::chrono::seconds(120);
constexpr auto kExitLimit = std::chrono::seconds(60);

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t Spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : -1;
}

bool WaitForExit(pid_t child, std::chrono::steady_clock::duration limit)
{
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Presses the keys through the X server, as a user's keyboard does, and waits until they are sent.
void PressKeys(const char* keys)
{
    const pid_t presser = Spawn({"xdotool", "key", keys});
    if (presser > 0)
        waitpid(presser, nullptr, 0);
}

struct ProcessUse {
    double cpuMilliseconds = -1; // all its threads
    double pageFaults = -1;      // the minor ones: pages first touched
};

// What the process has used so far, from /proc/<pid>/stat.
ProcessUse UseOf(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which is in parentheses and may hold spaces.
    std::istringstream fields(text.substr(std::min(text.size(), text.rfind(')') + 2)));
    std::string field;
    unsigned long long faults = 0, user = 0, system = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index)
        if (index == 10)
            faults = std::stoull(field);
        else if (index == 14)
            user = std::stoull(field);
        else if (index == 15)
            system = std::stoull(field);
    return {double(user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK)), double(faults)};
}

struct RunFigures {
    double title = -1;
    double key = -1;
    ProcessUse atKey;
};

// One start-up, from the program's start until its window answers Alt+F; the program is closed after.
std::optional<RunFigures> RunOnce(DisplayWatch& display, const std::string& program, const std::string& document,
                                  const std::string& titleText)
{
    const auto started = Clock::now();
    const pid_t child = Spawn({program, document});
    if (child < 0) {
        std::fprintf(stderr, "display_bench: %s does not start\n", program.c_str());
        return std::nullopt;
    }
    RunFigures figures;
    DisplayWatch::Window titled = 0;
    while (figures.key < 0 && Clock::now() - started < kRunLimit) {
        const std::optional<DisplayWatch::Change> change = display.NextChange(started + kRunLimit);
        if (!change)
            break;
        if (titled == 0 && change->kind == DisplayWatch::Change::Title &&
            display.Title(change->window).find(titleText) != std::string::npos) {
            titled = change->window;
            figures.title = MillisecondsSince(started);
            PressKeys("alt+f");
        } else if (titled != 0 && change->kind == DisplayWatch::Change::PopupShown) {
            figures.key = MillisecondsSince(started);
            figures.atKey = UseOf(child);
        }
    }
    if (std::getenv("RUX_BENCH_INTERRUPT_AT_ANSWER") != nullptr) {
        // A profiler the program was started under ends its record at the answer.
        kill(child, SIGINT);
    } else if (titled != 0) {
        PressKeys("Escape");
        display.AskToClose(titled);
    }
    if (!WaitForExit(child, kExitLimit)) {
        std::fprintf(stderr, "display_bench: the program did not end when closed\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return std::nullopt;
    }
    if (figures.key < 0) {
        std::fprintf(stderr, "display_bench: %s\n",
                     titled == 0 ? "no window title named the document" : "the key was not answered");
        return std::nullopt;
    }
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: display_bench PROGRAM DOCUMENT N [RUNS]\n");
        return 2;
    }
    const std::string program = std::filesystem::absolute(argv[1]).string();
    const std::filesystem::path document = std::filesystem::absolute(argv[2]);
    const long count = std::atol(argv[3]);
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    DisplayWatch display;
    if (!display.Connected()) {
        std::fprintf(stderr, "display_bench: no X display (DISPLAY)\n");
        return 2;
    }
    // The pointer out of the way, so no tooltip shows on a window mapped under it.
    display.MovePointerToCorner();
    std::vector<double> titles, keys, keyCpus, keyFaults;
    for (int run = 0; run <= runs; ++run) {
        const std::optional<RunFigures> figures = RunOnce(display, program, document.string(), document.filename());
        if (!figures)
            return 1;
        if (run == 0)
            continue;
        std::printf(
            "display_title %ld %.1f\ndisplay_key %ld %.1f\ndisplay_key_cpu %ld %.1f\ndisplay_key_faults %ld %.0f\n",
            count, figures->title, count, figures->key, count, figures->atKey.cpuMilliseconds, count,
            figures->atKey.pageFaults);
        std::fflush(stdout);
        titles.push_back(figures->title);
        keys.push_back(figures->key);
        keyCpus.push_back(figures->atKey.cpuMilliseconds);
        keyFaults.push_back(figures->atKey.pageFaults);
    }
    std::printf("display_title_median %ld %.1f\ndisplay_key_median %ld %.1f\ndisplay_key_cpu_median %ld %.1f\n"
                "display_key_faults_median %ld %.0f\n",
                count, Median(titles), count, Median(keys), count, Median(keyCpus), count, Median(keyFaults));
    return 0;
}
