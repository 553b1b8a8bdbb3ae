#pragma once
// Turning a cell's value into the text it shows, and typed-in text into a
// value, by the cell's type and format.

#include "platform/spread/values/CellValue.h"
#include "platform/spread/workbook/CellStyle.h"

#include <string>
#include <string_view>

namespace rux::spread {

std::wstring DisplayText(const CellValue& value, const CellStyle& style);
// The value text gives in a cell of this style; texts that do not read as the
// type's value stay texts.
CellValue ParseInput(const std::wstring& text, const CellStyle& style);
// ParseInput for a text that would stay a text: false, and value is left alone, so that the caller can
// store the text where it lies instead of a copy of it.
bool ParseInputValue(std::wstring_view text, const CellStyle& style, CellValue* value);
// The form a date cell of this format is read and edited in, as a picture (dd day, MM month, MMM its
// abbreviation, yyyy year): the order the cell shows, with the year in full.
std::wstring DateFormPicture(std::int32_t format);
// A date written in that form, so that it reads back as the same day whatever its century.
std::wstring DateEditText(double date, std::int32_t format);
// Reads a whole date in the order of the format; false for anything else, so that a date typed in another
// order is never read as another day.
bool ReadDateOfFormat(std::wstring_view text, std::int32_t format, double* date);
// Whether the type keeps numbers (dates included) rather than texts.
bool IsNumericType(CellType type);

} // namespace rux::spread
