#pragma once
// What the map adapter's benchmark hands to the steps of the other files of
// this folder: a map of `size` generated tasks, opened as a document through
// the adapter (made in this process) and the document host it is connected to.
// Each step prints "<step> <N> <milliseconds>" (bench/support/BenchTiming.h).

#include "adapters/mm6/object/RuxMm5Adapter.h"
#include "adapters/xml/testhost/ControlDocumentHost.h"

#include <filesystem>

namespace rux::mm6bench {

struct BenchMap {
    long size = 0;
    rux::xmladapter::ControlDocumentHost& host;
    rux::mm6adapter::RuxMm5Adapter& adapter;
    std::filesystem::path file;   // the map opened
    std::filesystem::path folder; // the run's folder, for files a step writes
};

} // namespace rux::mm6bench

// Steps other files of this folder define; absent unless built in.
void RunMm6MapSteps(rux::mm6bench::BenchMap& map) __attribute__((weak));
void RunMm6SyncSteps(rux::mm6bench::BenchMap& map) __attribute__((weak));
