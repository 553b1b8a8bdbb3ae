// Rows of a workbook as the task import reads them: one row a line, cells
// parted by tabs (name, duration, priority, percent, resources, predecessors).
// Every reader must take any text, and the nesting any indentation, without
// failing or growing beyond the rows given.

#include "app/options/excelimport/TaskNesting.h"
#include "app/options/excelimport/TaskRowReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace rux::excelimport;

namespace {

std::vector<std::wstring> Cells(const std::wstring& line)
{
    std::vector<std::wstring> cells(6);
    std::size_t cell = 0;
    for (wchar_t c : line) {
        if (c == L'\t') {
            if (++cell == cells.size())
                break;
        } else {
            cells[cell] += c;
        }
    }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes widened one by one, so every byte value reaches the readers as a character.
    std::wstring text(data, data + size);
    const RowWords words;
    TaskNesting nesting;
    LONG rows = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::vector<std::wstring> cells = Cells(text.substr(start, end - start));
        start = end + 1;
        const std::size_t indentation = Indentation(cells[0]);
        if (cells[0].substr(indentation).empty())
            break;
        ++rows;
        const LONG parent = nesting.ParentFor(indentation);
        if (parent < 0 || parent >= rows)
            std::abort();
        nesting.Created(indentation, rows);
        if (nesting.Depth() > static_cast<std::size_t>(rows))
            std::abort();

        const DurationValue duration = ReadDuration(cells[1], words, duDay);
        if (!std::isfinite(duration.number) || duration.number < 0 || duration.unit < duHour || duration.unit > duYear)
            std::abort();
        const RuxPriority priority = ReadPriority(cells[2], words);
        if (priority < prNone || priority > pr9)
            std::abort();
        (void)ReadPercent(cells[3]);
        for (const std::wstring& name : ReadResourceNames(cells[4])) {
            if (name.empty() || name[0] == L' ')
                std::abort();
        }
        for (const Predecessor& predecessor : ReadPredecessors(cells[5], words)) {
            if (predecessor.row < 1)
                std::abort();
        }
    }
    return 0;
}
