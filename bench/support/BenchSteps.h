#pragma once
// What every benchmark prints and how it gives up: one "<step> <size>
// <milliseconds>" line per timed step, and the end of the program when a call
// it times fails.

#include "platform/base/HResult.h"

#include <functional>

// Runs the step once and prints its line.
void TimeStep(const char* step, long size, const std::function<void()>& run);
// Ends the program with a message naming the call when hr is a failure.
void CheckResult(HRESULT hr, const char* what);
