#pragma once
// Reading .xls workbooks happens in a short-lived child process (ruxxlsreader)
// that runs the system's .xls library under bounds on memory and time; it
// hands the cells back through a pipe in this reply format:
//   the 8 bytes "RUXXLSR1", then items, each a tag byte:
//   'S' a sheet: its name (length, UTF-8 bytes);
//   'N' a number cell of the last sheet: row, column (from 0), 8-byte little-endian real;
//   'T' a text cell, 'D' a date, date-time or time cell: row, column, text (length, UTF-8 bytes);
//   'F' the file cannot be read: a message (length, UTF-8 bytes), then the end;
//   'E' the end.
// Lengths, rows and columns are variable-length unsigned integers (7 bits a byte, low first).

#include "platform/spread/files/ExcelImportSession.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rux::spread {

inline constexpr char kXlsReplyMagic[8] = {'R', 'U', 'X', 'X', 'L', 'S', 'R', '1'};
inline constexpr const char* kXlsReaderName = "ruxxlsreader";
// The child's bounds: its address space, and the processor time it may use.
inline constexpr std::uint64_t kXlsReaderMemoryBytes = std::uint64_t(1) << 30;
inline constexpr unsigned kXlsReaderCpuSeconds = 30;
// What one reply may bring.
inline constexpr std::size_t kMaxXlsReplyBytes = std::size_t(512) << 20;
inline constexpr std::size_t kMaxXlsSheets = 1024;
inline constexpr std::size_t kMaxXlsCells = 3000000;

// Reads a reply into the session (replaced only when the whole reply reads); false with a reason otherwise.
bool ReadXlsReply(std::span<const std::uint8_t> reply, ExcelImportSession* session, std::wstring* error);

// How the child is run: the program (empty: ruxxlsreader beside this module) and the
// wall-clock time it is given before it is stopped.
struct XlsReaderSettings {
    std::filesystem::path program;
    int milliseconds = 30000;
};
XlsReaderSettings& XlsReader();

// Runs the child on the file and gives its reply; false with a reason when it fails, is stopped or says too much.
bool RunXlsReader(const std::filesystem::path& file, std::vector<std::uint8_t>* reply, std::wstring* error);

} // namespace rux::spread
