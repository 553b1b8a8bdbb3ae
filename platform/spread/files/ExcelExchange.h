#pragma once
// Exchanging workbooks with Excel files: writing .xlsx, reading .xlsx and .xls,
// and putting a read sheet into a workbook.

#include "platform/spread/files/ExcelImportSession.h"
#include "platform/spread/workbook/Workbook.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rux::spread {

// Writes the sheets (indexes from 0) as an .xlsx workbook; the file is replaced only when all was written.
bool ExportXlsx(Workbook& workbook, const std::vector<int>& sheets, const std::filesystem::path& file,
                std::wstring* error);

// True for a file that reads as an .xlsx or .xls workbook.
bool IsExcelWorkbook(const std::filesystem::path& file);
// Reads every sheet of an .xlsx or .xls file; hostile or broken files are refused with a reason.
bool ReadExcelWorkbook(const std::filesystem::path& file, ExcelImportSession* session, std::wstring* error);
bool ReadXlsx(const std::filesystem::path& file, ExcelImportSession* session, std::wstring* error);
bool ReadXls(const std::filesystem::path& file, ExcelImportSession* session, std::wstring* error);

// Replaces the sheet's cells with the read ones (dates as date cells); its name is kept.
void PutImportedSheet(Workbook& workbook, int sheet, const ImportedSheet& imported);

// Writes every sheet as a table of an HTML page.
bool ExportHtml(Workbook& workbook, const std::filesystem::path& file, std::wstring* error);

} // namespace rux::spread
