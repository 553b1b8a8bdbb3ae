#pragma once
// The zip package of a map: reads "Document.xml", keeps every other entry of
// the file it came from, holds the entries added since, and writes a new
// package through a temporary file that replaces the target only when it is
// complete. Every read of a package is held to the map bounds
// (platform/zip/MapPackageBounds.h).

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rux::mindmap {

class MapPackage {
public:
    // Reads the package's map text; error names the file and the cause.
    bool Read(const std::filesystem::path& file, std::vector<std::uint8_t>* document, std::wstring* error);

    bool HasEntry(std::string_view name) const;
    bool EntryBytes(std::string_view name, std::vector<std::uint8_t>* bytes, std::wstring* error) const;
    void AddEntry(const std::string& name, std::vector<std::uint8_t> bytes);
    void DropEntry(std::string_view name);

    // Writes the kept entries, the added ones, then the map text last. After a
    // successful write the package stands for the new file.
    bool Write(const std::filesystem::path& file, std::string_view document, std::wstring* error);

private:
    std::filesystem::path source_;
    std::string documentEntry_ = "Document.xml";
    std::vector<std::string> kept_; // entries of the source, in its order
    std::map<std::string, std::vector<std::uint8_t>> added_;
    std::set<std::string> dropped_;
};

// The message naming a file: "The map "<file>" <what>."
std::wstring MapFileError(const std::filesystem::path& file, std::wstring_view what);

} // namespace rux::mindmap
