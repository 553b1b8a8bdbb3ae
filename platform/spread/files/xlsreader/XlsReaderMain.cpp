// ruxxlsreader <file>: reads an .xls workbook with the system's .xls library and
// writes its sheets and cells to standard output in the reply format of
// XlsReply.h. The spreadsheet control runs it as a short-lived child, so that a
// damaged file can harm only this process; it bounds its own memory and
// processor time before it opens the file.

#include "platform/spread/files/XlsReply.h"

#include <freexl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>

namespace {

using rux::spread::kXlsReaderCpuSeconds;
using rux::spread::kXlsReaderMemoryBytes;

// Caps the row loop in Cells at 2^20 rows, whatever height the workbook claims for a sheet.
constexpr unsigned kMaxRows = 1048576;

// Gathers records in out_ until Flush passes them on. A record is a Tag followed by its fields, so
// callers must write the fields right after their tag.
class Reply {
public:
    Reply() { out_.append(rux::spread::kXlsReplyMagic, sizeof rux::spread::kXlsReplyMagic); }

    void Tag(char tag) { out_ += tag; }
    // Writes seven bits a byte, lowest first, with the top bit set on all but the last: 300
    // becomes AC 02, and 0 takes a single byte.
    void Number(std::uint64_t value)
    {
        while (value >= 0x80) {
            out_ += static_cast<char>(value | 0x80);
            value >>= 7;
        }
        out_ += static_cast<char>(value);
    }
    // The length goes first, in bytes and without the terminating zero; null is sent as an empty
    // text.
    void Text(const char* text)
    {
        std::size_t length = text != nullptr ? std::strlen(text) : 0;
        Number(length);
        out_.append(text != nullptr ? text : "", length);
    }
    // Sends the bit pattern lowest byte first by shifting, so the reply does not depend on the
    // machine's byte order.
    void Real(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int shift = 0; shift < 64; shift += 8)
            out_ += static_cast<char>(bits >> shift);
    }
    // Sends what has gathered once it is large, so a big workbook is never held whole.
    bool Flush(bool always)
    {
        if (!always && out_.size() < (1u << 20))
            return true;
        // The buffer is emptied even when the write fails, so a caller that gets false has to
        // stop.
        bool written = std::fwrite(out_.data(), 1, out_.size(), stdout) == out_.size();
        out_.clear();
        return written && (!always || std::fflush(stdout) == 0);
    }

private:
    std::string out_;
};

// Sets the soft and the hard limit alike, so that an unprivileged process cannot raise it again.
void Bound(int resource, rlim_t value)
{
    rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// Works on the sheet main has selected. Only failed output gives false: a sheet without dimensions
// sends no cells, and a cell that cannot be read is skipped.
bool Cells(const void* handle, Reply& reply)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return true;
    for (unsigned int row = 0; row < rows && row < kMaxRows; ++row)
        for (unsigned short col = 0; col < columns; ++col) {
            FreeXL_CellValue value{};
            if (freexl_get_cell_value(handle, row, col, &value) != FREEXL_OK)
                continue;
            char tag = 0;
            switch (value.type) {
            case FREEXL_CELL_INT:
            case FREEXL_CELL_DOUBLE: tag = 'N'; break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: tag = 'T'; break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: tag = 'D'; break;
            default: continue;
            }
            reply.Tag(tag);
            reply.Number(row);
            reply.Number(col);
            // Integers widen to double here, so both number kinds share one form; dates travel as
            // text and differ from texts only by their tag.
            if (tag == 'N')
                reply.Real(value.type == FREEXL_CELL_INT ? value.value.int_value : value.value.double_value);
            else
                reply.Text(value.value.text_value);
            if (!reply.Flush(false))
                return false;
        }
    return true;
}

// Returns the exit code: 0 once the reason is written out, 1 only when the output itself fails.
// The F record may follow sheets already sent.
int Fail(Reply& reply, const std::string& why)
{
    reply.Tag('F');
    reply.Text(why.c_str());
    return reply.Flush(true) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Bound(RLIMIT_AS, kXlsReaderMemoryBytes);
    Bound(RLIMIT_CPU, kXlsReaderCpuSeconds);
    Bound(RLIMIT_CORE, 0);
    // With this limit no regular file can grow, so standard output has to be something like a
    // pipe.
    Bound(RLIMIT_FSIZE, 0);
    Reply reply;
    if (argc != 2)
        return Fail(reply, "the reader was called without one file");
    const void* handle = nullptr;
    int result = freexl_open(argv[1], &handle);
    if (result != FREEXL_OK)
        return Fail(reply, "it is not a readable .xls workbook (error " + std::to_string(result) + ")");
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return Fail(reply, "it does not say how many sheets it has");
    // The library takes 16-bit indexes; without the second bound, index 65536 would be cast to 0
    // and send the first sheet again.
    for (unsigned int index = 0; index < count && index <= 0xFFFF; ++index) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(index), &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) != FREEXL_OK)
            return Fail(reply, "a sheet of it cannot be read");
        reply.Tag('S');
        reply.Text(name);
        if (!Cells(handle, reply))
            return 1;
    }
    freexl_close(handle);
    // Marks a complete reply; a run that stops early never gets here.
    reply.Tag('E');
    return reply.Flush(true) ? 0 : 1;
}
