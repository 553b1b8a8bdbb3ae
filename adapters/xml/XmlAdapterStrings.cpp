#include "adapters/xml/XmlAdapterStrings.h"

namespace rux::xmladapter {

std::wstring AdapterString(unsigned id)
{
    switch (id) {
    case sAdapterName: return L"RuxXmlAdapter";
    case sAdapterDescription: return L"XML document adapter";
    case sXmlDocType: return L"XML document";
    case sXmlFilter: return L"XML document (*.xml)";
    case sXmlExtension: return L"xml";
    case sLoadFailed: return L"Failed to load document.";
    case sSaveFailed: return L"Failed to save document.";
    case sOpenFileFailed: return L"Failed to open specified file.";
    case sDefaultFileName: return L"sDefaultFileName";
    case sLineColumn: return L"(Line %u, Col. %u)";
    case sInvalidTaskId: return L"Invalid task ID\n";
    case sMissingTaskId: return L"Missing task ID\n";
    case sInvalidResourceId: return L"Invalid resource ID\n";
    case sMissingResourceId: return L"Missing resource ID\n";
    case sPackageFilter: return L"Rux2.5 document(*.rux3)";
    case sPackageExtension: return L"rux3";
    case sPackageDocType: return L"Rux2.5 document";
    case sPackageRatio:
        return L"The package unpacks to more than %llu times its own size (and more than %llu MB), the most a "
               L"package may unpack to.";
    case sPackageCeiling: return L"The package unpacks to more than %llu MB in all, the most a package may unpack to.";
    case sDocumentTooLarge: return L"The document is larger than %llu MB, the most a document may hold.";
    case sTextTooLong: return L"A text in the document is longer than %llu characters, the most one text may hold.";
    case sTooDeep: return L"Tasks are nested more than %llu levels deep, the most a document may hold.";
    case sAttachmentsTooLarge: return L"The attachments come to more than %llu MB, the most one document may restore.";
    case sOldPackageDocType: return L"Rux2 document";
    case sOldPackageFilter: return L"Rux2 document (*.rux2)";
    case sOldPackageExtension: return L"rux2";
    default: return {};
    }
}

} // namespace rux::xmladapter
