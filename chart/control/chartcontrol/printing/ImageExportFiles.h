#pragma once
// The files of a chart exported as pictures: a folder "<name>_files" of
// numbered tiles and an HTML page "<name>.html" showing them as a table,
// across tiles to a row.

#include <filesystem>
#include <string>
#include <vector>

namespace rux::control {

// The page: UTF-8, the title escaped, each tile referenced by a relative URL;
// a tile that could not be written (empty reference) leaves its cell empty.
std::string TileTableHtml(const std::wstring& title, const std::vector<std::wstring>& tiles, long across);

// Makes the tile folder ready: created when missing; tiles of an earlier
// export (files named by a number) are removed, anything else is left as it
// is. False when the folder cannot be made.
bool PrepareTileFolder(const std::filesystem::path& folder);

// The folder, base name and extension of a file name written with "/" or "\".
struct ExportName {
    std::filesystem::path folder;
    std::wstring base;
};
ExportName SplitExportName(const std::wstring& fileName);

} // namespace rux::control
