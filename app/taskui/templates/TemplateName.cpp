/*
 * Reads a template's name from the root element of "Document.xml" inside its package.
 * ReadTemplateName unpacks the entry within size limits and hands the bytes to
 * ReadTemplateNameFromDocument, whose handler picks the name out during the parse. The result
 * tells whether the package is to be listed, not whether a name was found.
 */
#include "app/taskui/templates/TemplateName.h"

#include "common/files/DocumentBounds.h"
#include "platform/files/ByteBuffer.h"
#include "platform/xml/SaxReader.h"
#include "platform/zip/ZipReader.h"

#include <optional>

namespace rux::templates {

namespace {

// Keeps the root element's "name"; the parse runs to the end so that a
// document that is not well-formed is told apart.
class RootNameHandler : public xml::SaxContentHandler {
public:
    HRESULT StartDocument() override { return S_OK; }
    HRESULT EndDocument() override { return S_OK; }
    HRESULT StartElement(std::wstring_view, std::wstring_view, std::wstring_view,
                         const xml::SaxAttributes& attributes) override
    {
        // The first element started is the root; a "name" on later elements is ignored.
        if (!seenRoot_) {
            seenRoot_ = true;
            if (const std::wstring* value = attributes.ValueFromQName(L"name"))
                name_ = *value;
        }
        return S_OK;
    }
    HRESULT EndElement(std::wstring_view, std::wstring_view, std::wstring_view) override { return S_OK; }
    HRESULT Characters(std::wstring_view) override { return S_OK; }

    const std::optional<std::wstring>& Name() const { return name_; }

private:
    bool seenRoot_ = false;
    // Tells a missing attribute from an empty one: name="" is still listed, no attribute is not.
    std::optional<std::wstring> name_;
};

} // namespace

bool ReadTemplateNameFromDocument(std::span<const std::uint8_t> document, std::wstring* name)
{
    RootNameHandler handler;
    xml::SaxReader reader;
    reader.SetContentHandler(&handler);
    // *name is not written on this path, so the caller must pass in an empty string. A name found
    // before the parse error is dropped.
    if (FAILED(reader.ParseMemory(document)))
        return true; // listed with an empty name
    if (!handler.Name())
        return false;
    *name = *handler.Name();
    return true;
}

bool ReadTemplateName(const std::filesystem::path& package, std::wstring* name)
{
    zip::ZipReader archive;
    if (!archive.Open(package))
        return false;
    // The limits are set after Open, since the budget depends on the archive's size, and before
    // ReadEntry, which they bound.
    archive.SetMaxEntrySize(rux::common::kMaxDocumentBytes);
    archive.SetMaxTotalSize(rux::common::PackageBudget(archive.ArchiveSize()));
    files::ByteBuffer document;
    if (!archive.ReadEntry("Document.xml", &document))
        return false;
    return ReadTemplateNameFromDocument(std::span<const std::uint8_t>(document.data(), document.size()), name);
}

} // namespace rux::templates
