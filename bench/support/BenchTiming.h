#pragma once
// What the benchmarks measure with: milliseconds since a start, medians of
// repeated runs, resident memory, and the sizes given on the command line.
// Each step is printed as "<step> <N> <milliseconds>".

#include "platform/base/HResult.h"

#include <chrono>
#include <functional>
#include <vector>

using BenchClock = std::chrono::steady_clock;

// Milliseconds from start until now.
double MillisecondsSince(BenchClock::time_point start);

// Milliseconds the work takes.
double MillisecondsOf(const std::function<void()>& work);

// The median of rounds runs of the work (given the round, from 0), in milliseconds.
double MedianMilliseconds(int rounds, const std::function<void(int round)>& work);

// Prints "<step> <size> <milliseconds>" with that many decimals and flushes, so a
// bench that ends early still shows the steps it ran.
void PrintStep(const char* step, long size, double milliseconds, int decimals);

// Times the work and prints it as a step; returns the milliseconds.
double TimeStep(const char* step, long size, int decimals, const std::function<void()>& work);

// The process's resident memory, in megabytes, after the allocator gave back what it can.
double ResidentMegabytes();

// The process's peak resident memory so far, in megabytes.
double PeakMegabytes();

// The sizes given as arguments from index first on, or the defaults when none is given.
std::vector<long> BenchSizes(int argc, char** argv, std::vector<long> defaults, int first = 1);

// The first size given, or the fallback when none is given.
long BenchSize(int argc, char** argv, long fallback);

// Ends the program with a message naming the call when hr is a failure.
void CheckResult(HRESULT hr, const char* what);
