#pragma once
// An .xlsx package of sheets: the sheets go in as they are added, the
// workbook, its styles and the package's own parts on Commit. The package is
// built beside its target and replaces it only when complete; a writer
// destroyed before that leaves the target as it was.

#include "platform/spread/files/XlsxStyles.h"
#include "platform/spread/workbook/Sheet.h"

#include "platform/zip/ZipWriter.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace rux::spread {

class XlsxWriter {
public:
    explicit XlsxWriter(const StylePool& styles);

    bool Create(const std::filesystem::path& file);
    // The name must already suit a package: unique ignoring case, at most 31 characters. captioned: the
    // names (SheetNameKey) of the package's sheets written with a row of column captions.
    bool AddSheet(const Sheet& sheet, const std::wstring& name, const std::set<std::wstring>& captioned);
    bool Commit();

    const std::string& ErrorText() const;

private:
    bool AddPart(const std::string& name, const std::string& xml);
    std::string ContentTypes() const;
    std::string WorkbookXml() const;
    std::string WorkbookRelations() const;
    std::string AppProperties() const;

    zip::ZipWriter zip_;
    XlsxStyles styles_;
    std::vector<std::wstring> names_;
};

} // namespace rux::spread
