#pragma once
// The payload of the workbook file's "CPIC" record: the pictures of one
// sheet's cells (row-header columns included) as PNG bytes. Each entry: column, row, kind (0 button, 1 picture cell), byte count,
// the bytes. Pictures that give no PNG bytes are left out.

#include "ByteStream.h"
#include "Sheet.h"

#include <string>

namespace rux::spread {

class CellPictureRecord {
public:
    // False, with nothing written, for a sheet without pictures.
    static bool Write(ByteWriter& out, const Sheet& sheet);
    // False, with *why, when an entry is damaged or its bytes are no picture.
    static bool Read(ByteReader& in, Sheet& sheet, std::wstring* why);
};

} // namespace rux::spread
