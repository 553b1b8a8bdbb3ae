// Reading the control's own workbook file into a fresh workbook, which
// replaces the open one only when every record was read.

#include "platform/spread/files/WorkbookFile.h"

#include "platform/spread/files/ByteStream.h"
#include "platform/spread/files/CellPictureRecord.h"
#include "platform/spread/formulas/FormulaParser.h"

#include <zlib.h>

#include <cstring>

namespace rux::spread {

namespace {

// Load walks the tagged records in file order and hands each payload to the Reader method for its
// tag, which fills a staging workbook; the caller's workbook is touched only after the closing
// checksum matched. The Reader methods share that staging workbook and one error text. The order
// of records matters: style indexes are checked against the style table as it stands, so the
// styles must come before the sheets that use them, and row-header and picture records apply to
// the sheet read last.
constexpr std::int32_t kIntMax = 0x7FFFFFFF;
// Built by subtraction because 2147483648 does not fit a 32-bit int, so the lowest value cannot be
// written as a plain negated literal.
constexpr std::int32_t kIntMin = -kIntMax - 1;
// The low bits of a cell's byte are flags, the upper four hold the kind of its value. KindShift is
// the shift count for that kind, not a flag, although it equals HasNote. For example 0x23 is a
// cell with its own style and a formula whose value is of kind 2, a text.
enum CellBits : std::uint8_t { OwnStyle = 1, HasFormula = 2, HasNote = 4, KindShift = 4 };

// A method that fails leaves what it has already written in the target, so the target must be a
// workbook that can be thrown away. The workbook and the error text have to outlive the reader.
class Reader {
public:
    Reader(Workbook& target, std::wstring* error) : target_(target), error_(error) {}

    bool Book(ByteReader& in);
    bool Styles(ByteReader& in);
    bool SheetRecord(ByteReader& in, Sheet& sheet);
    bool RowHeaderColumnsRecord(ByteReader& in, Sheet& sheet);

    // Keeps the first message: the innermost method fails first and knows the exact cause, and the
    // broader message of its caller is then dropped. It returns false so that callers can fail and
    // return in one statement.
    bool Fail(const std::wstring& why)
    {
        if (error_ != nullptr && error_->empty())
            *error_ = why;
        return false;
    }

private:
    bool Lines(ByteReader& in, Sheet& sheet, bool columns);
    bool Line(ByteReader& in, LineSettings& line);
    bool Cells(ByteReader& in, Sheet& sheet);
    bool CellContent(ByteReader& in, std::uint8_t bits, Cell& cell);
    bool StyleIndex(ByteReader& in, std::uint32_t* index);

    Workbook& target_;
    std::wstring* error_;
};

// The kinds are 0 empty, 1 number, 2 text, 3 boolean (stored as a real, anything but 0 being true)
// and 4 error. Another kind fails, because the length of its data would be unknown.
bool ReadValue(ByteReader& in, int kind, CellValue* value)
{
    switch (kind) {
    case 0: *value = CellValue::Empty(); return true;
    case 1:
    case 3: {
        double n = 0;
        if (!in.Real(&n))
            return false;
        *value = kind == 1 ? CellValue::FromNumber(n) : CellValue::FromBoolean(n != 0);
        // A stored number that FromNumber turns into an error value is refused; errors have a kind
        // of their own.
        return !value->IsError() || kind == 3;
    }
    case 2: {
        std::wstring t;
        if (!in.Text(&t))
            return false;
        *value = CellValue::FromText(std::move(t));
        return true;
    }
    case 4: {
        std::uint8_t error = 0;
        // Code 0 is no error and codes above Custom are outside the enum, so both are refused
        // before the cast.
        if (!in.U8(&error) || error == 0 || error > static_cast<std::uint8_t>(FormulaError::Custom))
            return false;
        *value = CellValue::FromError(static_cast<FormulaError>(error));
        return true;
    }
    default: return false;
    }
}

// A control setting carries its own type byte (0 integer, 1 real, 2 text), unlike a style setting,
// whose type follows from its field number.
bool ReadSetting(ByteReader& in, StyleValue* value)
{
    std::uint8_t kind = 0;
    if (!in.U8(&kind))
        return false;
    if (kind == 0) {
        std::int32_t integer = 0;
        if (!in.Int32(&integer, kIntMin, kIntMax))
            return false;
        *value = integer;
    } else if (kind == 1) {
        double real = 0;
        if (!in.Real(&real))
            return false;
        *value = real;
    } else if (kind == 2) {
        std::wstring text;
        if (!in.Text(&text))
            return false;
        *value = std::move(text);
    } else {
        return false;
    }
    return true;
}

bool Reader::Book(ByteReader& in)
{
    std::int32_t autoCalc = 0;
    std::int32_t active = 0;
    std::uint64_t count = 0;
    // Each entry takes at least one byte, so a count above the bytes left is impossible and is
    // refused before the loop starts: with 10 bytes left, a count of 4 billion fails at once. The
    // other tables are checked the same way. The active sheet gets only a rough range here, as the
    // number of sheets is not known yet; Load compares the two at the end.
    if (!in.Int32(&autoCalc, 0, 1) || !in.Int32(&active, 0, 32766) || !in.VarUInt(&count) || count > in.Remaining())
        return Fail(L"the workbook settings are damaged");
    target_.SetAutoCalc(autoCalc != 0);
    target_.SetActiveSheet(active);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::int32_t id = 0;
        StyleValue value;
        if (!in.Int32(&id, kIntMin, kIntMax) || !ReadSetting(in, &value))
            return Fail(L"a control setting is damaged");
        target_.Settings()[id] = std::move(value);
    }
    if (!in.VarUInt(&count) || count > in.Remaining())
        return Fail(L"the custom names are damaged");
    for (std::uint64_t i = 0; i < count; ++i) {
        std::wstring name;
        std::wstring text;
        // A name or formula text that the workbook itself refuses fails the load, just like
        // unreadable bytes.
        if (!in.Text(&name) || !in.Text(&text) || !target_.SetCustomName(name, text, nullptr))
            return Fail(L"a custom name is damaged");
    }
    if (!in.VarUInt(&count) || count > in.Remaining())
        return Fail(L"the custom functions are damaged");
    for (std::uint64_t i = 0; i < count; ++i) {
        std::wstring name;
        std::int32_t parameters = 0;
        if (!in.Text(&name) || !in.Int32(&parameters, 0, 255) || !target_.AddCustomFunction(name, parameters))
            return Fail(L"a custom function is damaged");
    }
    return true;
}

bool Reader::Styles(ByteReader& in)
{
    std::uint64_t count = 0;
    if (!in.VarUInt(&count) || count == 0 || count > in.Remaining())
        return Fail(L"the style table is damaged");
    // The table has to be empty first, so that the first style read gets index 0 and each later
    // one the index the cells refer to.
    target_.Styles().Clear();
    for (std::uint64_t index = 0; index < count; ++index) {
        CellStyle style;
        // A style is a run of field numbers, each followed by its value, and ends with a 0. Fields
        // that are not listed keep the value of a new CellStyle.
        for (;;) {
            std::uint8_t number = 0;
            if (!in.U8(&number))
                return Fail(L"the style table is damaged");
            if (number == 0)
                break;
            // An unknown field cannot be skipped: the file does not say what type its value has,
            // so the start of the next field could not be found.
            if (!IsKnownStyleField(number))
                return Fail(L"a style has a setting this version does not know");
            auto field = static_cast<StyleField>(number);
            // The value the new style already holds for the field tells which type to read: index
            // 0 an integer, 1 a real, otherwise a text.
            StyleValue value = style.Get(field);
            bool read = false;
            if (value.index() == 0) {
                std::int32_t integer = 0;
                read = in.Int32(&integer, kIntMin, kIntMax) && style.Set(field, integer);
            } else if (value.index() == 1) {
                double real = 0;
                read = in.Real(&real) && style.Set(field, real);
            } else {
                std::wstring text;
                read = in.Text(&text) && style.Set(field, text);
            }
            if (!read)
                return Fail(L"a style setting is damaged");
        }
        // Styles are stored distinct and in index order; a repeat would shift every later index.
        if (target_.Styles().Intern(style) != index)
            return Fail(L"the style table repeats a style");
    }
    return true;
}

bool Reader::StyleIndex(ByteReader& in, std::uint32_t* index)
{
    // Compared at 64 bits before it is narrowed; otherwise 4294967296 would turn into 0 and pass
    // as a valid index.
    std::uint64_t value = 0;
    if (!in.VarUInt(&value) || value >= target_.Styles().Size())
        return Fail(L"a cell names a style that does not exist");
    *index = static_cast<std::uint32_t>(value);
    return true;
}

bool Reader::Lines(ByteReader& in, Sheet& sheet, bool columns)
{
    std::uint64_t count = 0;
    if (!in.VarUInt(&count) || count > in.Remaining())
        return Fail(L"the column or row settings are damaged");
    // The limits come from the sheet, so SheetRecord must have set its size before calling this.
    // Index 0 and the limit itself are both accepted.
    std::int32_t limit = columns ? sheet.MaxCols() : sheet.MaxRows();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::int32_t index = 0;
        // The index is checked before the sheet is asked for that column or row, since the right
        // side of || runs only after a successful read.
        if (!in.Int32(&index, 0, limit) || !Line(in, columns ? sheet.Column(index) : sheet.Row(index)))
            return Fail(L"the column or row settings are damaged");
    }
    return true;
}

bool Reader::Line(ByteReader& in, LineSettings& line)
{
    std::int32_t bits = 0;
    double size = 0;
    std::uint32_t style = 0;
    std::wstring id;
    // If StyleIndex fails here, its own message stays and the caller's broader one is dropped. The
    // line is assigned only when all four parts were read.
    if (!in.Real(&size) || !in.Int32(&bits, 0, 3) || !StyleIndex(in, &style) || !in.Text(&id))
        return false;
    line = LineSettings{size, (bits & 1) != 0, (bits & 2) != 0, style, std::move(id)};
    return true;
}

// Rows are stored as steps from the previous cell's row, columns as they are. The pairs (3, 2),
// (0, 5), (2, 1) of step and column give row 3 column 2, row 3 column 5 and row 5 column 1. The
// start values, row 0 and last column -1, let the first cell be at row 0, column 0.
bool Reader::Cells(ByteReader& in, Sheet& sheet)
{
    std::uint64_t count = 0;
    if (!in.VarUInt(&count) || count > in.Remaining())
        return Fail(L"the cells are damaged");
    std::int32_t row = 0;
    std::int32_t lastCol = -1;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::int32_t step = 0;
        std::int32_t col = 0;
        std::uint8_t bits = 0;
        // The step may reach at most the last row, so the sum below can neither leave the sheet
        // nor overflow: at row 98 of a sheet with 100 rows, a step of 3 is refused.
        if (!in.Int32(&step, 0, sheet.MaxRows() - row) || !in.Int32(&col, 0, sheet.MaxCols()) || !in.U8(&bits))
            return Fail(L"a cell address is damaged");
        // Cells come row by row, each row's from left to right, each cell once.
        if (step == 0 && col <= lastCol)
            return Fail(L"the cells are out of order");
        row += step;
        lastCol = col;
        if (!CellContent(in, bits, sheet.At(col, row)))
            return false;
    }
    return true;
}

// Reads the parts in their stored order: style index, value, formula text, note. Parts without
// their bit are not in the file at all, so testing a bit wrongly would shift everything after it.
// Body cells and row-header cells both come through here.
bool Reader::CellContent(ByteReader& in, std::uint8_t bits, Cell& cell)
{
    if ((bits & OwnStyle) && !StyleIndex(in, &cell.style))
        return false;
    // The flags are replaced, not added to, so a cell without the bit is marked as having no style
    // of its own.
    cell.flags = (bits & OwnStyle) ? Cell::HasStyle : 0;
    CellValue value;
    // The shift yields 0 to 15; ReadValue refuses what is above 4.
    if (!ReadValue(in, bits >> KindShift, &value))
        return Fail(L"a cell value is damaged");
    cell.SetValue(std::move(value));
    if (bits & HasFormula) {
        std::wstring formula;
        if (!in.Text(&formula))
            return Fail(L"a formula is damaged");
        // Only the text of a formula is stored, so its tree is built anew here. One formula that
        // does not parse fails the whole load rather than leaving a cell with only its value.
        FormulaParseResult parsed = ParseFormula(formula);
        if (!parsed.tree)
            return Fail(L"a stored formula does not parse: " + parsed.error);
        cell.Extra().formula = std::move(formula);
        // FindExtra can be dereferenced unchecked because Extra() was called for this cell just
        // before.
        cell.FindExtra()->tree = FormulaTree(std::move(parsed.tree));
    }
    if ((bits & HasNote) && !in.Text(&cell.Extra().note))
        return Fail(L"a cell note is damaged");
    return true;
}

// The count includes the first column, the row numbers, whose settings and cells are not in this
// record. That is why it starts at 2.
bool Reader::RowHeaderColumnsRecord(ByteReader& in, Sheet& sheet)
{
    RowHeaderColumns& columns = sheet.RowHeaderCols();
    std::int32_t count = 0;
    if (!in.Int32(&count, 2, kMaxRowHeaderCols) || !columns.SetCount(count))
        return Fail(L"the row-header columns are damaged");
    // SetCount must have run already: Last() bounds this loop and the cell addresses below.
    for (std::int32_t col = kFirstRowHeaderColumn + 1; col <= columns.Last(); ++col)
        if (!Line(in, columns.Line(col)))
            return Fail(L"the row-header columns are damaged");
    std::uint64_t cells = 0;
    if (!in.VarUInt(&cells) || cells > in.Remaining())
        return Fail(L"the row-header cells are damaged");
    // No cell in the record may be in this first column, so the first cell passes the order check
    // whatever its row.
    std::int32_t lastCol = kFirstRowHeaderColumn;
    std::int32_t lastRow = -1;
    for (std::uint64_t i = 0; i < cells; ++i) {
        std::int32_t col = 0;
        std::int32_t row = 0;
        std::uint8_t bits = 0;
        if (!in.Int32(&col, kFirstRowHeaderColumn + 1, columns.Last()) || !in.Int32(&row, 0, sheet.MaxRows()) ||
            !in.U8(&bits))
            return Fail(L"a row-header cell address is damaged");
        // Cells come column by column, each column's from top to bottom, each cell once.
        if (col < lastCol || (col == lastCol && row <= lastRow))
            return Fail(L"the row-header cells are out of order");
        lastCol = col;
        lastRow = row;
        // Checked before CellContent, which would accept a formula and store it.
        if (bits & HasFormula)
            return Fail(L"a row-header cell holds a formula");
        if (!CellContent(in, bits, columns.At(col, row)))
            return false;
    }
    return true;
}

// The parts follow one another without markers: header, view, print settings, spans, columns,
// rows, cells. A part added or moved here has to change in the same way where the file is written.
bool Reader::SheetRecord(ByteReader& in, Sheet& sheet)
{
    std::wstring name;
    std::int32_t maxCols = 0;
    std::int32_t maxRows = 0;
    std::uint32_t style = 0;
    std::int32_t protectedFlag = 0;
    if (!in.Text(&name) || !in.Int32(&maxCols, 0, kMaxSheetColumns) || !in.Int32(&maxRows, 0, kMaxSheetRows) ||
        !StyleIndex(in, &style) || !in.Int32(&protectedFlag, 0, 3))
        return Fail(L"a sheet header is damaged");
    sheet.SetName(std::move(name));
    // The size goes in before Lines and Cells run, because they check their addresses against it.
    sheet.SetMaxCols(maxCols);
    sheet.SetMaxRows(maxRows);
    sheet.SetSheetStyle(style);
    sheet.SetProtected((protectedFlag & 1) != 0);
    // Bit 2 means that automatic calculation is off, the reverse of the setter. So 0 is an
    // unprotected sheet that calculates automatically, and 3 a protected one that does not.
    sheet.SetAutoCalc((protectedFlag & 2) == 0);
    SheetView& view = sheet.View();
    PrintSettings& print = sheet.Print();
    std::int32_t flags = 0;
    bool read = true;
    // Once one read fails, the && keeps the later ones from running, so a single check after the
    // print settings covers them all. The value -1 is allowed here, unlike in the cell spans.
    for (std::int32_t* value : {&view.activeCol, &view.activeRow, &view.selection.col, &view.selection.row,
                                &view.selection.col2, &view.selection.row2, &view.leftCol, &view.topRow})
        read = read && in.Int32(value, -1, kMaxSheetRows);
    read = read && in.Int32(&flags, 0, 63) && in.Text(&print.header) && in.Text(&print.footer);
    for (std::int32_t* value :
         {&print.marginLeft, &print.marginTop, &print.marginRight, &print.marginBottom, &print.orientation})
        read = read && in.Int32(value, kIntMin, kIntMax);
    if (!read)
        return Fail(L"a sheet's view or print settings are damaged");
    // Six switches share one number, hence the range 0 to 63: 37 is 1 + 4 + 32 and turns on
    // border, color and shadows.
    print.border = flags & 1;
    print.colHeaders = flags & 2;
    print.color = flags & 4;
    print.grid = flags & 8;
    print.rowHeaders = flags & 16;
    print.shadows = flags & 32;
    std::uint64_t spans = 0;
    if (!in.VarUInt(&spans) || spans > in.Remaining())
        return Fail(L"a sheet's cell spans are damaged");
    for (std::uint64_t i = 0; i < spans; ++i) {
        CellBlock span;
        for (std::int32_t* value : {&span.col, &span.row, &span.col2, &span.row2})
            read = read && in.Int32(value, 0, kMaxSheetRows);
        if (!read)
            return Fail(L"a sheet's cell spans are damaged");
        sheet.Spans().push_back(span);
    }
    return Lines(in, sheet, true) && Lines(in, sheet, false) && Cells(in, sheet);
}

} // namespace

WorkbookLoad WorkbookFile::Load(std::span<const std::uint8_t> bytes, Workbook& workbook, std::wstring* error)
{
    if (!HasOwnMagic(bytes)) {
        if (error != nullptr)
            *error = L"The workbook is not in this control's format";
        return WorkbookLoad::Foreign;
    }
    // The magic takes 8 bytes, and HasOwnMagic has confirmed them.
    ByteReader header(bytes.subspan(8));
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    if (!header.U32(&major) || !header.U32(&minor)) {
        if (error != nullptr)
            *error = L"The workbook is damaged: its header is cut short";
        return WorkbookLoad::Damaged;
    }
    // Only the major version decides. The minor one must be present but is not compared, since
    // additions come as records that can be skipped.
    if (major != kMajorVersion) {
        if (error != nullptr)
            *error = L"The workbook was written in format version " + std::to_wstring(major) +
                     L", which this control does not read";
        return WorkbookLoad::Damaged;
    }
    Workbook staging;
    staging.SetAutoCalc(false);
    // Keeps formulas from being calculated while cells they refer to may not be read yet. The hold
    // is needed besides the setting above, because the BOOK record can switch automatic
    // calculation on halfway through.
    staging.recalculator_.Hold(true);
    std::wstring why;
    Reader reader(staging, &why);
    ByteReader in(bytes);
    // Skips 8 bytes of magic and two versions of 4 bytes. This reader spans the whole file, so its
    // positions are file offsets, as the checksum needs.
    in.Skip(16);
    bool ended = false;
    int sheets = 0;
    // One budget for the whole file, passed to the picture records of every sheet.
    PictureBudget pictureBudget;
    while (!ended && !in.AtEnd()) {
        std::size_t recordStart = in.Position();
        char tag[4] = {};
        std::uint32_t length = 0;
        // The results of these reads are not checked: if the tag is cut short, no bytes are left
        // for the length and the next check fails.
        for (char& c : tag) {
            std::uint8_t byte = 0;
            in.U8(&byte);
            c = static_cast<char>(byte);
        }
        if (!in.U32(&length) || length > in.Remaining()) {
            why = L"a record runs past the end";
            break;
        }
        // Each record gets a reader limited to its payload, so a damaged record cannot read into
        // the next one. The main reader moves on by the stated length, however much of it was
        // used.
        ByteReader payload(bytes.subspan(in.Position(), length));
        in.Skip(length);
        bool read = true;
        // A tag that matches no branch leaves read true, which is how unknown records are skipped.
        if (std::memcmp(tag, "BOOK", 4) == 0) {
            read = reader.Book(payload);
        } else if (std::memcmp(tag, "STYL", 4) == 0) {
            read = reader.Styles(payload);
        } else if (std::memcmp(tag, "SHET", 4) == 0) {
            // The first sheet record fills the sheet the staging workbook starts with; each later
            // one needs a sheet inserted first.
            if (sheets > 0 && !staging.InsertSheets(sheets, 1))
                read = reader.Fail(L"too many sheets");
            read = read && reader.SheetRecord(payload, staging.SheetAt(sheets));
            ++sheets;
        } else if (std::memcmp(tag, "RHDC", 4) == 0) {
            read = sheets > 0 ? reader.RowHeaderColumnsRecord(payload, staging.SheetAt(sheets - 1))
                              : reader.Fail(L"row-header columns come before any sheet");
        } else if (std::memcmp(tag, CellPictureRecord::kTag, 4) == 0) {
            read = sheets > 0 ? CellPictureRecord::Read(payload, staging.SheetAt(sheets - 1), &pictureBudget, &why)
                              : reader.Fail(L"cell pictures come before any sheet");
        } else if (std::memcmp(tag, CellPictureRecord::kRepeatedTag, 4) == 0) {
            read = sheets > 0
                       ? CellPictureRecord::ReadRepeated(payload, staging.SheetAt(sheets - 1), &pictureBudget, &why)
                       : reader.Fail(L"cell pictures come before any sheet");
        } else if (std::memcmp(tag, "END ", 4) == 0) {
            std::uint32_t crc = 0;
            read = payload.U32(&crc);
            // The checksum covers everything up to the tag of this last record, so recordStart was
            // taken before the tag was read.
            auto expected = static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(recordStart)));
            if (!read || crc != expected)
                read = reader.Fail(L"its checksum does not match its content");
            ended = read;
        }
        if (!read)
            break;
    }
    // Can only be checked now that all sheets are counted: with 2 sheets, an active sheet of 2 is
    // refused.
    if (why.empty() && ended && sheets > 0 && staging.ActiveSheet() >= sheets)
        why = L"its shown sheet is not among its sheets";
    // Loading needs a good END record, nothing after it, at least one sheet and no message from
    // any step. Otherwise staging is dropped and the caller's workbook stays as it was.
    if (!why.empty() || !ended || !in.AtEnd() || sheets == 0) {
        if (why.empty())
            why = sheets == 0 ? L"it holds no sheet" : L"it is cut short";
        if (error != nullptr)
            *error = L"The workbook is damaged: " + why;
        return WorkbookLoad::Damaged;
    }
    // Taken before staging gives its content away, then set on the workbook once the content is in
    // place.
    bool autoCalc = staging.AutoCalc();
    workbook.TakeContentFrom(staging);
    workbook.SetAutoCalc(autoCalc);
    return WorkbookLoad::Loaded;
}

} // namespace rux::spread
