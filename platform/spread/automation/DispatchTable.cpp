/*
 * Maps a dispatch id or a member name to the row of a constant table that says which handler
 * serves it. The lookups give out the address of a row, and handlers take a row as a parameter, so
 * a handler shared by many rows can tell them apart by id or by the detail number. The first
 * lookup builds an index over the table in one pass: an array by position for the common id range,
 * and hash maps by id and by upper-case name. After that the index is only read, so a new member
 * needs a new row and no change to the index.
 */
#include "platform/spread/automation/DispatchTable.h"

#include "platform/spread/automation/SpreadHandlers.h"

#include <cwctype>
#include <unordered_map>
#include <vector>

namespace rux::spread {

namespace {

// Every member of the control by dispatch id. The ids are the ones the
// control's callers use; where a caller uses a member without a name, the name
// here says what it does. Rows marked "our number" have an id chosen here.
constexpr SpreadMember kMembers[] = {
    // Cells: the addressed cell or block, formats, texts and values
    {22, L"Col", &members::Addressing, 0},
    {23, L"Col2", &members::Addressing, 0},
    {102, L"Row", &members::Addressing, 0},
    {103, L"Row2", &members::Addressing, 0},
    {12, L"BlockMode", &members::BlockMode, 0},
    {18, L"CellType", &members::StyleSetting, members::StyleDetail(StyleField::CellType, members::Long)},
    {151, L"TypeDateFormat", &members::StyleSetting, members::StyleDetail(StyleField::DateFormat, members::Long)},
    {365, L"TypeNumberDecPlaces", &members::StyleSetting,
     members::StyleDetail(StyleField::DecimalPlaces, members::Short)},
    {168, L"TypeHAlign", &members::StyleSetting, members::StyleDetail(StyleField::HAlign, members::Long)},
    {146, L"TypeComboBoxEditable", &members::StyleSetting,
     members::StyleDetail(StyleField::ComboEditable, members::Flag)},
    {147, L"TypeComboBoxIndex", &members::StyleSetting, members::StyleDetail(StyleField::ComboIndex, members::Short)},
    {148, L"TypeComboBoxList", &members::StyleSetting, members::StyleDetail(StyleField::ComboList, members::Text)},
    {64, L"Lock", &members::StyleSetting, members::StyleDetail(StyleField::Locked, members::Flag)},
    {207, L"FontBold", &members::StyleSetting, members::StyleDetail(StyleField::FontBold, members::Flag)},
    {208, L"FontItalic", &members::StyleSetting, members::StyleDetail(StyleField::FontItalic, members::Flag)},
    {209, L"FontName", &members::StyleSetting, members::StyleDetail(StyleField::FontName, members::Text)},
    {210, L"FontSize", &members::StyleSetting, members::StyleDetail(StyleField::FontSize, members::Float)},
    {212, L"FontUnderline", &members::StyleSetting, members::StyleDetail(StyleField::FontUnderline, members::Flag)},
    {-501, L"BackColor", &members::StyleSetting, members::StyleDetail(StyleField::BackColor, members::Long)},
    {-513, L"ForeColor", &members::StyleSetting, members::StyleDetail(StyleField::ForeColor, members::Long)},
    {353, L"TypeCurrencySymbol", &members::StyleSetting,
     members::StyleDetail(StyleField::CurrencySymbol, members::Text)},
    {157, L"TypeEditLen", &members::StyleSetting, members::StyleDetail(StyleField::EditLength, members::Long)},
    {360, L"TypeNumberMin", &members::StyleSetting, members::StyleDetail(StyleField::NumberMin, members::Real)},
    {361, L"TypeNumberMax", &members::StyleSetting, members::StyleDetail(StyleField::NumberMax, members::Real)},
    {180, L"TypeSpin", &members::StyleSetting, members::StyleDetail(StyleField::SpinEnabled, members::Flag)},
    {346, L"TypeSpinInc", &members::StyleSetting, members::StyleDetail(StyleField::SpinIncrement, members::Real)},
    {371, L"TypePercentDecPlaces", &members::StyleSetting,
     members::StyleDetail(StyleField::PercentDecimalPlaces, members::Short)},
    {368, L"TypePercentMin", &members::StyleSetting, members::StyleDetail(StyleField::PercentMin, members::Real)},
    {369, L"TypePercentMax", &members::StyleSetting, members::StyleDetail(StyleField::PercentMax, members::Real)},
    {173, L"TypeOwnerDrawStyle", &members::StyleSetting,
     members::StyleDetail(StyleField::OwnerDrawStyle, members::Long)},
    {176, L"TypePictCenter", &members::StyleSetting, members::StyleDetail(StyleField::PictureCenter, members::Flag)},
    {138, L"TypeButtonText", &members::StyleSetting, members::StyleDetail(StyleField::ButtonText, members::Text)},
    {139, L"TypeButtonTextColor", &members::StyleSetting,
     members::StyleDetail(StyleField::ButtonTextColor, members::Long)},
    {130, L"TypeButtonAlign", &members::StyleSetting,
     members::StyleDetail(StyleField::ButtonPicturePosition, members::Long)},
    {359, L"TypeNumberShowSeparator", &members::StyleSetting,
     members::StyleDetail(StyleField::NumberDisplayFlag, members::Flag)},
    {-517, L"Text", &members::CellText, 0},
    {195, L"Value", &members::CellValueText, 0},
    {145, L"TypeComboBoxCurSel", &members::ComboSelection, 0},
    {54, L"Formula", &members::CellFormula, 0},
    {318, L"CellNote", &members::CellNote, 0},
    {20, L"Clip", &members::BlockText, 0},
    {252, L"GetText", &members::GetText, 0},
    {269, L"SetText", &members::SetText, 0},
    {296, L"GetFloat", &members::GetNumber, 0},
    {297, L"SetFloat", &members::SetNumber, 0},
    {298, L"GetInteger", &members::GetNumber, 0},
    {299, L"SetInteger", &members::SetNumber, 0},
    // Structure and computing: rows and columns, clearing, recalculation, custom functions and names, sizes, spans, borders, pictures, the copied block
    {464, L"ClearRange", &members::ClearRange, 0},
    {465, L"ClearSelection", &members::ClearAddressedBlock, 0},
    {470, L"DeleteCols", &members::RowsAndColumns, 0},
    {471, L"DeleteRows", &members::RowsAndColumns, 0},
    {475, L"InsertCols", &members::RowsAndColumns, 0},
    {476, L"InsertRows", &members::RowsAndColumns, 0},
    {478, L"ReCalc", &members::ReCalc, 0},
    {314, L"ReCalcCell", &members::ReCalcCell, 0},
    {224, L"AddCustomFunction", &members::AddCustomFunction, 0},
    {229, L"CFGetLongArg", &members::CustomFunctionLongArgument, 0},
    {233, L"CFSetResult", &members::CustomFunctionResult, 0},
    {263, L"SetCustomName", &members::SetCustomName, 0},
    {217, L"ColWidth", &members::LineSize, 0},
    {220, L"RowHeight", &members::LineSize, 0},
    {25, L"ColHidden", &members::LineFlag, 0},
    {105, L"RowHidden", &members::LineFlag, 0},
    {339, L"ColID", &members::LineFlag, 0},
    {493, L"GetColFromID", &members::ColumnFromId, 0},
    {490, L"AddCellSpan", &members::AddCellSpan, 0},
    {492, L"RemoveCellSpan", &members::RemoveCellSpan, 0},
    {481, L"SetCellBorder", &members::SetCellBorder, 0},
    {135, L"TypeButtonPicture", &members::CellPicture, 0},
    {178, L"TypePictPicture", &members::CellPicture, 0},
    {515, L"LoadResPicture", &members::LoadResourcePicture, 0},
    {466, L"ClipboardCopy", &members::CopyBlock, 0},
    {468, L"ClipboardPaste", &members::PasteBlock, 0},
    // Sheets and the view: the sheet list, working and shown sheet, active cell and selection, edit modes, printing, geometry
    {405, L"Sheet", &members::WorkingSheet, 0},
    {382, L"ActiveSheet", &members::ShownSheet, 0},
    {385, L"SheetName", &members::SheetName, 0},
    {381, L"MaxSheets", &members::SheetCount, 0},
    {386, L"SheetCount", &members::SheetCount, 0},
    {510, L"InsertSheets", &members::SheetMethods, 0},
    {511, L"DeleteSheets", &members::SheetMethods, 0},
    {512, L"MoveSheets", &members::SheetMethods, 0},
    {513, L"ResetSheet", &members::ResetSheet, 0},
    {479, L"Reset", &members::ResetWorkbook, 0},
    {67, L"MaxCols", &members::SheetSize, 0},
    {68, L"MaxRows", &members::SheetSize, 0},
    {340, L"RowHeaderCols", &members::RowHeaderCols, 0},
    {2, L"ActiveCol", &members::ViewPosition, 0},
    {3, L"ActiveRow", &members::ViewPosition, 0},
    {112, L"SelBlockCol", &members::ViewPosition, 0},
    {113, L"SelBlockCol2", &members::ViewPosition, 0},
    {114, L"SelBlockRow", &members::ViewPosition, 0},
    {115, L"SelBlockRow2", &members::ViewPosition, 0},
    {480, L"SetActiveCell", &members::SetActiveCell, 0},
    {482, L"SetSelection", &members::SetSelection, 0},
    {474, L"GetSelection", &members::GetSelection, 0},
    {47, L"EditMode", &members::EditMode, 0},
    {49, L"EditModeReplace", &members::EditingFlags, 0},
    {98, L"ReDraw", &members::EditingFlags, 0},
    {9, L"AutoCalc", &members::AutoCalc, 0},
    {97, L"Protect", &members::Protect, 0},
    {79, L"PrintBorder", &members::PrintFlag, 0},
    {80, L"PrintColHeaders", &members::PrintFlag, 0},
    {81, L"PrintColor", &members::PrintFlag, 0},
    {83, L"PrintGrid", &members::PrintFlag, 0},
    {92, L"PrintRowHeaders", &members::PrintFlag, 0},
    {93, L"PrintShadows", &members::PrintFlag, 0},
    {82, L"PrintFooter", &members::PrintText, 0},
    {84, L"PrintHeader", &members::PrintText, 0},
    {86, L"PrintMarginBottom", &members::PrintNumber, 0},
    {87, L"PrintMarginLeft", &members::PrintNumber, 0},
    {88, L"PrintMarginRight", &members::PrintNumber, 0},
    {89, L"PrintMarginTop", &members::PrintNumber, 0},
    {214, L"PrintOrientation", &members::PrintNumber, 0},
    {284, L"PrintPageCount", &members::PrintPageCount, 0},
    {462, L"PrintSheet", &members::PrintSheet, 0},
    // Our numbers: where printing goes, a PDF file (602) or a printer by name (603); empty for neither.
    {602, L"PrintFileName", &members::PrintDestination, 0},
    {603, L"PrinterName", &members::PrintDestination, 0},
    {-515, L"hWnd", &members::WindowHandle, 0},
    // Our number: makes the sheet window inside a host's window (parent, left, top, width, height) and answers its handle.
    {601, L"CreateSheetWindow", &members::CreateSheetWindow, 0},
    {238, L"GetCellFromScreenCoord", &members::CellFromPoint, 0},
    {239, L"GetCellPos", &members::CellPosition, 0},
    {240, L"GetClientArea", &members::ClientArea, 0},
    {270, L"TwipsToColWidth", &members::TwipsToSize, 0},
    {271, L"TwipsToRowHeight", &members::TwipsToSize, 0},
    {-550, L"Refresh", &members::Refresh, 0},
    // Kept for the callers that set them; the model does not act on them.
    {7, L"AllowUserFormulas", &members::StoredSetting, VT_BOOL},
    {10, L"AutoClipboard", &members::StoredSetting, VT_BOOL},
    {27, L"ScrollBarsSetting", &members::StoredSetting, VT_I4},
    {28, L"TabStripSetting", &members::StoredSetting, VT_I4},
    {29, L"TabStripWidthSetting", &members::StoredSetting, VT_I4},
    {46, L"EditEnterAction", &members::StoredSetting, VT_I4},
    {48, L"ToolBarStyleFlag", &members::StoredSetting, VT_BOOL},
    {56, L"GridColor", &members::StoredSetting, VT_I4},
    {74, L"ButtonDrawFlag", &members::StoredSetting, VT_BOOL},
    {75, L"NoBeepFlag", &members::StoredSetting, VT_BOOL},
    {108, L"ColumnsFitFlag", &members::StoredSetting, VT_BOOL},
    {110, L"SelectionStyle", &members::StoredSetting, VT_I4},
    {116, L"SelectBlockOptions", &members::StoredSetting, VT_I4},
    {117, L"SelLength", &members::StoredSetting, VT_I4},
    {121, L"SelStart", &members::StoredSetting, VT_I4},
    {191, L"ScrollStyle", &members::StoredSetting, VT_I4},
    {277, L"TabStripPolicy", &members::StoredSetting, VT_I4},
    {341, L"RowHeadersAutoTextIndex", &members::StoredSetting, VT_I4},
    {342, L"ColHeaderRows", &members::StoredSetting, VT_I4},
    {343, L"ColHeadersAutoTextIndex", &members::StoredSetting, VT_I4},
    {377, L"ColHeadersShown", &members::StoredSetting, VT_BOOL},
    {378, L"RowHeadersAutoText", &members::StoredSetting, VT_I4},
    {379, L"RowHeadersShown", &members::StoredSetting, VT_BOOL},
    {391, L"ActiveCellHighlightStyle", &members::StoredSetting, VT_I4},
    {397, L"AllowColMove", &members::StoredSetting, VT_BOOL},
    {70, L"MaxTextCellWidth", &members::StoredSetting, VT_I4},
    {302, L"SetTabStripFont", &members::StoredMethod, 6},
    // Files: the workbook file, HTML, Excel export and import
    {256, L"LoadFromFile", &members::LoadWorkbook, 0},
    {260, L"SaveToFile", &members::SaveWorkbook, 0},
    {303, L"ExportToHTML", &members::ExportHtmlBook, 0},
    {307, L"IsExcelFile", &members::IsExcelFile, 0},
    {308, L"GetExcelSheetList", &members::ExcelSheetList, 0},
    {309, L"ImportExcelSheet", &members::ExcelSheetImport, 0},
    {310, L"ExportToExcel", &members::ExportExcel, 0},
    {508, L"ImportExcelBook", &members::ExcelBookImport, 0},
    {509, L"ExportExcelBook", &members::ExportExcel, 0},
    // Our number: whether the workbook holds bytes of another format that a save would give back unchanged.
    {600, L"HoldsForeignWorkbook", &members::HoldsForeignWorkbook, 0},
};

// Ids from kLowestId to kLowestId + kIdRange are found by position; every call looks one up.
constexpr DISPID kLowestId = -1024;
// The 2048 slots cover the ids -1024 to 1023; the upper end, 1024, is already outside. The rows
// above run from -550 to 603, so all of them fall in the range. Widening it costs one pointer for
// each added id.
constexpr DISPID kIdRange = 2048;

// Three ways into the same rows. The pointers lead into kMembers, which has static storage, so
// they stay valid for the whole run and nothing here owns or frees a row.
struct MemberIndex {
    // The slot of an id is the id minus kLowestId. Slots start as null, so an id in the range that
    // no row claims answers null without a further search.
    std::vector<const SpreadMember*> byPosition = std::vector<const SpreadMember*>(kIdRange, nullptr);
    // Takes each row, whether its id is in the range or not, but FindSpreadMember asks it only for
    // ids outside the range. A row with an id such as 5000 could be found by id only here.
    std::unordered_map<DISPID, const SpreadMember*> byId;
    // A name must be folded to upper case in the same way before it is looked up here, or it will
    // not match its key.
    std::unordered_map<std::wstring, const SpreadMember*> byName; // upper case
};

// Gives both lookups the one shared index and builds it when the first of them asks. Callers get a
// const reference and must not expect rows to be added later.
const MemberIndex& Index()
{
    // A local static is initialised once, on the first call, and C++ makes other threads that
    // arrive meanwhile wait until it is complete. As the index is const from then on, lookups from
    // several threads can read it without a lock.
    static const MemberIndex index = [] {
        MemberIndex built;
        // The loop variable has to be a reference. The index stores its address, and the address
        // of a copy would dangle as soon as the loop moved on.
        for (const SpreadMember& member : kMembers) {
            // emplace leaves an existing key alone, so if two rows had the same id, the earlier
            // one in the table would win. The position array and the name map keep the same rule,
            // which makes the order of rows matter only for duplicates.
            built.byId.emplace(member.id, &member);
            // The range test guards the subscript: id 22 goes to slot 1046 and id -517 to slot
            // 507, while an id of 1024 would point one past the end. The null test keeps the first
            // row of a repeated id, so that the array agrees with byId.
            if (member.id >= kLowestId && member.id < kLowestId + kIdRange &&
                !built.byPosition[static_cast<std::size_t>(member.id - kLowestId)])
                built.byPosition[static_cast<std::size_t>(member.id - kLowestId)] = &member;
            // Builds the key one character at a time, so BackColor is stored as BACKCOLOR.
            // towupper follows the C library's current locale, but the names in the table are
            // plain ASCII, which keeps their keys simple.
            std::wstring upper;
            for (const wchar_t* c = member.name; *c != 0; ++c)
                upper += static_cast<wchar_t>(std::towupper(*c));
            // Names that differ only in case share one key. The later of two such rows could not
            // be reached by name, though its own id would still find it.
            built.byName.emplace(upper, &member);
        }
        return built;
    }();
    return index;
}

} // namespace

// Tries the position array first and the hash map only for ids outside its range. The pointer it
// gives is to the table row itself, so the caller may keep it but must not free it.
const SpreadMember* FindSpreadMember(DISPID id)
{
    // Testing the range before subtracting means the difference is never negative and cannot
    // overflow, even for the largest DISPID. Id 603 reads slot 1627; id -1 reads slot 1023, which
    // no row fills, and so answers null. An id in the range is settled here without asking byId,
    // since the index enters such a row in both places.
    if (id >= kLowestId && id < kLowestId + kIdRange)
        return Index().byPosition[static_cast<std::size_t>(id - kLowestId)];
    // Reached only by ids below -1024 or above 1023. No row in the table has such an id now, so
    // these lookups end in null, but a row added with one would be found without touching the
    // range constants.
    auto found = Index().byId.find(id);
    return found != Index().byId.end() ? found->second : nullptr;
}

// Folds the name as the index does and looks for the whole of it: Row does not match Row2, and
// activecol finds the row of ActiveCol with id 2. A caller that needs the dispatch id reads it
// from the row.
const SpreadMember* FindSpreadMemberByName(const wchar_t* name)
{
    // The loop below reads through the pointer, so null has to be turned away first. It answers
    // the same null as an unknown name, and the caller cannot tell the two apart.
    if (name == nullptr)
        return nullptr;
    // This folding must stay the same as the one in Index. If only one of them changed, names that
    // are in the table would stop being found.
    std::wstring upper;
    for (const wchar_t* c = name; *c != 0; ++c)
        upper += static_cast<wchar_t>(std::towupper(*c));
    auto found = Index().byName.find(upper);
    return found != Index().byName.end() ? found->second : nullptr;
}

} // namespace rux::spread
