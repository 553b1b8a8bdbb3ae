#pragma once
// The control's own workbook file: a versioned, tagged format carrying every
// sheet, cell, style, name and setting. Layout:
//   magic "RUXWBK\r\n", major and minor version (32-bit little-endian each),
//   then records: a 4-character tag, a 32-bit payload length, the payload;
//   a sheet with row-header columns beyond the row numbers has an "RHDC"
//   record after its "SHET" record (from minor version 1), and a sheet with
//   cell pictures a record of them after those ("CPIC" in minor version 2,
//   "CPIS", each distinct picture once, from minor version 3);
//   the last record "END " holds the CRC-32 of every byte before it.
// Readers skip records with tags they do not know; a file of a higher major
// version is refused.

#include "platform/spread/workbook/Workbook.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rux::spread {

enum class WorkbookLoad {
    Loaded,  // the workbook now holds the file's content
    Foreign, // not this control's format; the workbook is unchanged
    Damaged, // this control's format but broken or too new; the workbook is unchanged
};

class WorkbookFile {
public:
    static constexpr std::uint32_t kMajorVersion = 1;
    static constexpr std::uint32_t kMinorVersion = 3;

    // The sheets at the positions (from 0) in withoutContent are written as their frames only: the sheet
    // with its name, settings, columns, row-header columns and column-header row, but no other rows, row
    // settings or pictures. Their owners fill them afresh whenever they take them up, so their content
    // would be written for nothing.
    static std::vector<std::uint8_t> Save(const Workbook& workbook, std::span<const int> withoutContent = {});
    // Save without a vector of its own: the size of the bytes, then the bytes written into room of exactly
    // that size (false when the room does not fit them).
    static std::size_t SavedSize(const Workbook& workbook, std::span<const int> withoutContent = {});
    static bool SaveInto(const Workbook& workbook, std::span<std::uint8_t> room,
                         std::span<const int> withoutContent = {});
    // On anything but Loaded, *error says why and the workbook is left as it was.
    static WorkbookLoad Load(std::span<const std::uint8_t> bytes, Workbook& workbook, std::wstring* error);
    static bool HasOwnMagic(std::span<const std::uint8_t> bytes);
};

} // namespace rux::spread
