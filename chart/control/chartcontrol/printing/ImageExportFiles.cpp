/*
 * Builds an HTML table that shows picture tiles in rows, readies the folder for them and splits an
 * export name into folder and stem. Text becomes UTF-8 first and is then escaped as HTML or
 * percent-encoded as a URL. PrepareTileFolder belongs before the writing of tiles, because it
 * deletes files named in digits.
 */
#include "chart/control/chartcontrol/printing/ImageExportFiles.h"

#include "platform/base/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <system_error>

namespace rux::control {

namespace {

std::string Utf8(const std::wstring& text)
{
    return rux::Utf8FromWide(text).value_or(std::string());
}

std::string Escaped(const std::string& text)
{
    std::string out;
    // One pass over the input, so the "&" of an added entity is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A relative URL: unreserved characters and "/" as they are, the rest percent-encoded.
std::string UrlPath(const std::wstring& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep isalnum defined and the digit indexes within 0 to 15 for non-ASCII text.
    for (const unsigned char c : Utf8(path)) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            // High half first: a space, 0x20, becomes "%20".
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

bool IsTileName(const std::filesystem::path& file)
{
    const std::wstring stem = file.stem().wstring();
    // "12.png" matches and "chart1.png" does not. all_of holds for an empty stem, hence the
    // separate test.
    return !stem.empty() && std::all_of(stem.begin(), stem.end(), [](wchar_t c) { return std::iswdigit(c); });
}

} // namespace

std::string TileTableHtml(const std::wstring& title, const std::vector<std::wstring>& tiles, long across)
{
    across = std::max(1L, across);
    std::string html = "<!DOCTYPE html><HTML><HEAD><META charset=\"utf-8\"><TITLE>" + Escaped(Utf8(title)) +
                       "</TITLE></HEAD><BODY><TABLE border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><TBODY>";
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const long number = static_cast<long>(index) + 1;
        // A remainder by 1 is never 1, so a single column needs its own test.
        if (number % across == 1 || across == 1)
            html += "<TR>";
        html += "<TD>";
        // A missing tile keeps its empty cell, so the tiles after it stay in their columns.
        if (!tiles[index].empty()) {
            // A URL, so names with spaces or '#' still resolve.
            html += "<IMG SRC=\"" + UrlPath(tiles[index]) + "\">";
        }
        html += "</TD>";
        if (number % across == 0 || across == 1)
            html += "</TR>";
    }
    // Closes a short last row, as with 5 tiles at 3 across.
    if (!tiles.empty() && across > 1 && static_cast<long>(tiles.size()) % across != 0)
        html += "</TR>";
    html += "</TBODY></TABLE></BODY></HTML>";
    return html;
}

bool PrepareTileFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    if (!std::filesystem::exists(folder, error))
        return std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return false;
    // Subfolders and other files stay, and the result does not depend on the removals.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && IsTileName(entry.path()))
            std::filesystem::remove(entry.path(), error);
    return true;
}

ExportName SplitExportName(const std::wstring& fileName)
{
    std::wstring name = fileName;
    // Makes both kinds of slash split alike: "out\plan.html" gives the folder "out" and the stem
    // "plan".
    std::replace(name.begin(), name.end(), L'\\', L'/');
    const std::filesystem::path path(name);
    return {path.parent_path(), path.stem().wstring()};
}

} // namespace rux::control
