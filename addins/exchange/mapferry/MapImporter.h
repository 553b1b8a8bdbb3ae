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
#include "platform/xml/XmlDocument.h"
#include "platform/zip/ZipReader.h"

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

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
    // Null text: the package's own "Document.xml" is read.
    HRESULT Run(const std::filesystem::path& path, const std::span<const std::uint8_t>* text, std::wstring& message);
    HRESULT Begin();
    HRESULT OpenPackage(const std::filesystem::path& path, std::wstring& message);
    HRESULT ReadMapText(const std::filesystem::path& path, std::vector<std::uint8_t>& text, std::wstring& message);
    HRESULT LoadText(std::span<const std::uint8_t> text, const std::filesystem::path& path, std::wstring& message);
    void ReadMap(const rux::xml::XmlNode& root);
    void ReadSubTopics(ITasks* tasks, const rux::xml::XmlNode& node, std::size_t level);
    void ReadTopic(ITask* task, const rux::xml::XmlNode& node, std::size_t level);
    void ReadTaskAttributes(const rux::xml::XmlNode& node, ITask* task);
    void AssignResources(ITask* task, const std::wstring& text);
    CComPtr<IResource> FindOrAddResource(const std::wstring& name);
    void ReadInk(const rux::xml::XmlNode& node, ITask* task);
    std::wstring ReadEntryAsBase64(const std::wstring& uri);
    bool ExtractEntry(const std::string& entry, const std::filesystem::path& target);
    void ReadAttachments(ITask* task, const rux::xml::XmlNode& group);
    void ReadRelationship(const rux::xml::XmlNode& node);
    void LinkTopics(const std::wstring& predecessor, const std::wstring& successor, const std::wstring& label);

    IDocumentData* document_;
    rux::common::InstanceFolder& working_;
    CComPtr<ITaskTree> tree_;
    CComPtr<IResources> resources_;
    rux::zip::ZipReader package_;
    rux::xml::XmlDocument map_;
    rux::WideTextMap<LONG> topics_; // OId to the ID of the task read from that topic
    // The document's resources by exact name, the first of equal names; filled on first use.
    std::map<std::wstring, CComPtr<IResource>> resourcesByName_;
    bool resourcesRead_ = false;
};

} // namespace rux::mapferry
