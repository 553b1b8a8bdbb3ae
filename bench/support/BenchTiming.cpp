/*
 * Measures work by the steady clock and memory by what the system reports for this process. The
 * timing functions build on each other: MillisecondsOf wraps one run, and both the median and the
 * printed step go through it.
 */
#include "bench/support/BenchTiming.h"

#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

double MillisecondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

double MillisecondsOf(const std::function<void()>& work)
{
    const auto start = BenchClock::now();
    work();
    return MillisecondsSince(start);
}

double MedianMilliseconds(int rounds, const std::function<void(int round)>& work)
{
    std::vector<double> spent;
    for (int round = 0; round < rounds; ++round)
        spent.push_back(MillisecondsOf([&] { work(round); }));
    // Only the middle element has to be in its sorted place: 5 rounds give index 2, the third
    // smallest, and 4 rounds give the larger of the two middle values. At least one round is
    // needed.
    std::nth_element(spent.begin(), spent.begin() + rounds / 2, spent.end());
    return spent[size_t(rounds / 2)];
}

void PrintStep(const char* step, long size, double milliseconds, int decimals)
{
    std::printf("%s %ld %.*f\n", step, size, decimals, milliseconds);
    std::fflush(stdout);
}

double TimeStep(const char* step, long size, int decimals, const std::function<void()>& work)
{
    const double spent = MillisecondsOf(work);
    PrintStep(step, size, spent, decimals);
    return spent;
}

double ResidentMegabytes()
{
    // The program's allocator keeps freed pages until asked to collect them.
    using Collect = void (*)(bool);
    // The collecting function is looked up at run time, so a program without that allocator still
    // links and skips this.
    if (auto collect = reinterpret_cast<Collect>(dlsym(RTLD_DEFAULT, "mi_collect")))
        collect(true);
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    // statm counts in pages, taken as 4096 bytes here: 256 resident pages give 1.0.
    return resident * 4096.0 / (1024 * 1024);
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes.
    return double(usage.ru_maxrss) / 1024.0;
}

std::vector<long> BenchSizes(int argc, char** argv, std::vector<long> defaults, int first)
{
    std::vector<long> sizes;
    for (int index = first; index < argc; ++index)
        sizes.push_back(std::atol(argv[index]));
    // An argument that is not a number counts as size 0, not as missing.
    return sizes.empty() ? std::move(defaults) : sizes;
}

long BenchSize(int argc, char** argv, long fallback)
{
    return argc > 1 ? std::atol(argv[1]) : fallback;
}

void CheckResult(HRESULT hr, const char* what)
{
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s failed: 0x%08x\n", what, static_cast<unsigned>(hr));
        std::exit(1);
    }
}
