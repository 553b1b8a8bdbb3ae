/*
 * Times a step by the steady clock, which clock adjustments do not disturb, prints it with two
 * decimals, and ends the program with status 1 on a failed HRESULT.
 */
#include "bench/support/BenchSteps.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

void TimeStep(const char* step, long size, const std::function<void()>& run)
{
    const auto started = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
    std::printf("%s %ld %.2f\n", step, size, spent.count());
    std::fflush(stdout);
}

void CheckResult(HRESULT hr, const char* what)
{
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s failed: 0x%08x\n", what, static_cast<unsigned>(hr));
        std::exit(1);
    }
}
