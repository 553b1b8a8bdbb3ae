#pragma once
// Before a large document is read, sets aside a region of memory that the
// program's allocator serves its next blocks from, and has a thread of its own
// populate that region ahead of the reader: the kernel then clears the fresh
// pages on another core instead of in the reader's page faults. The region
// stays the program's once the document is closed: the allocator serves the
// next document from it, and the next plan counts it as held.

#include <cstdint>
#include <filesystem>

namespace rux::memory {

// Bytes to set aside for reading a document of textBytes of text (the
// unpacked size of a package), given the machine's physical memory and what
// the allocator already holds: what it holds beyond ownBytes, the program's
// own memory in use (its windows, its libraries), is memory it reuses before
// asking for more. At most a quarter of physical memory in all, in the
// nearest whole blocks of the allocator, and 0 for a document too small to
// gain from it.
std::uint64_t PlannedWarmUpBytes(std::uint64_t textBytes, std::uint64_t physicalBytes, std::uint64_t heldBytes,
                                 std::uint64_t ownBytes = 0);

// The text a document file holds: the unpacked size a package declares for
// its entries, or the size of a plain file; 0 when it cannot be read.
std::uint64_t DocumentTextBytes(const std::filesystem::path& file);

// Sets aside and populates the planned region for a document of textBytes of
// text; returns its size. A region prepared ahead (below) is handed to the
// allocator instead, or given back when this document plans none. Sets
// nothing aside when the program runs on another allocator, when the
// environment variable RUX_HEAP_WARMUP is 0, or when the plan is 0.
std::uint64_t WarmUpForDocument(std::uint64_t textBytes);

// Starts populating the planned region for a document that is to be read
// later (the one named when the program starts), without handing it to the
// allocator yet: the memory the program takes meanwhile comes from elsewhere,
// and the next WarmUpForDocument takes the region, populated by then. Returns
// its size; a region already prepared stays.
std::uint64_t PrepareForDocument(std::uint64_t textBytes);

// Gives back a prepared region that no read has taken.
void ReleasePreparedRegion();

} // namespace rux::memory
