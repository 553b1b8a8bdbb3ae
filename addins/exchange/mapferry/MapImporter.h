#pragma once
// Reads a map file into the open document: every topic below the central
// topic becomes a task, nested as the topics are and appended after the
// existing root tasks, with its name, task information, ink and attached
// files; relationships become links whose type comes from their label. The
// host runs the import command in one undo transaction, so it undoes as one
// step. A map comes from anyone: names from it never leave the working folder,
// every entry is read within bounds, and what a relationship lacks makes it
// skipped, not guessed.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/base/WideTextHash.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/zip/ZipReader.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rux::files {
class NewFile;
}

namespace rux::common {
class InstanceFolder;
}

namespace rux::mapferry {

class MapImporter {
public:
    MapImporter(IDocumentData* document, rux::common::InstanceFolder& working);

    // S_OK after the map was read. S_FALSE with a message to show when the file
    // is no map package, has no "Document.xml", or that entry is past its bound
    // or not well-formed XML; the document is then unchanged.
    HRESULT Import(const std::filesystem::path& path, std::wstring& message);
    // The same with the map text given, and the package at path read for the
    // attached files and ink it names (its own "Document.xml" is not read).
    HRESULT ImportText(std::span<const std::uint8_t> text, const std::filesystem::path& path, std::wstring& message);

private:
    // Reads the map text as it is parsed, with the view of a tree whose blank texts are dropped,
    // and then does what it asks of the document.
    class TextWalk;

    // Null text: the package's own "Document.xml" is read.
    HRESULT Run(const std::filesystem::path& path, const std::span<const std::uint8_t>* text, std::wstring& message);
    HRESULT Begin();
    HRESULT OpenPackage(const std::filesystem::path& path, std::wstring& message);
    HRESULT ReadMapText(const std::filesystem::path& path, std::vector<std::uint8_t>& text, std::wstring& message);
    // The map text is parsed once, no tree of it built: what it asks of the
    // document is noted as it is read and done only when the whole text is
    // well-formed; S_FALSE with a message, the document untouched, when it is not.
    // The bytes in read, if given, hold the text: they are let go once it is parsed.
    HRESULT ReadText(std::span<const std::uint8_t> text, std::vector<std::uint8_t>* read,
                     const std::filesystem::path& path, std::wstring& message);
    // The value of an unprefixed attribute, by name; empty when absent.
    using AttributeLookup = std::function<std::wstring(std::string_view name)>;
    void ReadTaskAttributes(const AttributeLookup& attribute, ITask* task);
    void AssignResources(ITask* task, const std::wstring& text);
    CComPtr<IResource> FindOrAddResource(std::wstring_view name);
    // Ink given as a "cor:Uri" (an entry of the package) or as "cor:Base64" text.
    void PutInk(ITask* task, bool uri, std::wstring ink);
    std::wstring ReadEntryAsBase64(const std::wstring& uri);
    bool ExtractEntry(const std::string& entry, rux::files::NewFile& file);
    // One attached file of a group; false ends the group.
    bool Attach(IAttachments* list, const std::wstring& name, const std::wstring& uri);
    void LinkTopics(std::wstring_view predecessor, std::wstring_view successor, std::wstring_view label);

    IDocumentData* document_;
    rux::common::InstanceFolder& working_;
    CComPtr<ITaskTree> tree_;
    CComPtr<IResources> resources_;
    rux::zip::ZipReader package_;
    rux::WideTextMap<LONG> topics_; // OId to the ID of the task read from that topic
    // The document's resources by exact name, the first of equal names; filled on first use.
    rux::WideTextMap<CComPtr<IResource>> resourcesByName_;
    bool resourcesRead_ = false;
};

} // namespace rux::mapferry
