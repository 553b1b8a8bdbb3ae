#pragma once
// The cell formats of an .xlsx package: one per style of the workbook that a
// written cell uses, made when first asked for, with their fonts, fills and
// number formats shared. Style 0, the workbook's default, keeps the package's
// default format.

#include "platform/spread/workbook/StylePool.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rux::spread {

class XlsxStyles {
public:
    explicit XlsxStyles(const StylePool& styles);

    // The package's format number for a style of the pool.
    std::uint32_t FormatFor(std::uint32_t style);
    // The styles part, "xl/styles.xml".
    std::string Xml() const;

private:
    std::uint32_t MakeFormat(const CellStyle& style);
    std::uint32_t NumberFormatId(const std::wstring& code);

    const StylePool& styles_;
    std::vector<std::int64_t> formatOfStyle_; // by pool index; -1 when not made yet
    std::map<std::string, std::uint32_t> fonts_;
    std::map<std::string, std::uint32_t> fills_;
    std::map<std::wstring, std::uint32_t> numberFormats_; // custom codes only
    std::map<std::string, std::uint32_t> formats_;
};

} // namespace rux::spread
