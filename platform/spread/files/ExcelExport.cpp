// Writing sheets to an .xlsx workbook: sheet names made to suit the package,
// then the sheets through our own package writer.

#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/XlsxSheetXml.h"
#include "platform/spread/files/XlsxWriter.h"

#include "platform/base/TextEncoding.h"

#include <cwctype>
#include <set>

namespace rux::spread {

namespace {

// Package sheet names: at most 31 characters, none of []:*?/\ or control characters, unique ignoring case.
std::wstring SheetName(const std::wstring& name, int index, std::set<std::wstring>& used)
{
    std::wstring cleaned;
    for (wchar_t c : name)
        if (c >= L' ' && std::wstring_view(L"[]:*?/\\").find(c) == std::wstring_view::npos)
            cleaned += c;
    if (cleaned.empty())
        cleaned = L"Sheet" + std::to_wstring(index + 1);
    cleaned = cleaned.substr(0, 31);
    std::wstring candidate = cleaned;
    for (int n = 2; !used.insert(SheetNameKey(candidate)).second; ++n)
        candidate = cleaned.substr(0, 28) + L"~" + std::to_wstring(n);
    return candidate;
}

} // namespace

bool ExportXlsx(Workbook& workbook, const std::vector<int>& sheets, const std::filesystem::path& file,
                std::wstring* error)
{
    if (sheets.empty()) {
        *error = L"There is no sheet to export";
        return false;
    }
    XlsxWriter writer(workbook.Styles());
    if (!writer.Create(file)) {
        *error = L"The Excel file cannot be created: " + WideFromUtf8(writer.ErrorText()).value_or(L"");
        return false;
    }
    std::set<std::wstring> captioned;
    for (const int index : sheets) {
        if (!workbook.IsSheet(index)) {
            *error = L"There is no sheet " + std::to_wstring(index + 1) + L" to export";
            return false; // the writer drops what it wrote, and the file stays as it was
        }
        if (HasColumnCaptions(workbook.SheetAt(index)))
            captioned.insert(SheetNameKey(workbook.SheetAt(index).Name()));
    }
    std::set<std::wstring> names;
    bool written = true;
    for (std::size_t at = 0; written && at < sheets.size(); ++at) {
        const Sheet& sheet = workbook.SheetAt(sheets[at]);
        written = writer.AddSheet(sheet, SheetName(sheet.Name(), sheets[at], names), captioned);
    }
    if (written && writer.Commit())
        return true;
    *error = L"The Excel file cannot be written: " + WideFromUtf8(writer.ErrorText()).value_or(L"");
    return false;
}

} // namespace rux::spread
