/*
 * Looks up the adapter's texts by number and puts counts, lists, file names and causes into them.
 * AdapterString is the one source of the texts; the other functions fetch from it and fill the
 * marks %n, %s, %c and %f by plain search and replace. The printf marks in some texts (%u, %llu,
 * %ls, %ld) are not filled here and are still in the text a caller gets.
 */
#include "adapters/xml/XmlAdapterStrings.h"

#include <cerrno>
#include <cstring>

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
    case sOpenedWithChanges: return L"The document was opened with these changes:\n";
    // The marks of this text and the two after it are the ones FormatAdapterString fills; a new
    // text for that function needs the same marks, each at most once.
    case sTasksLeftOut: return L"%n task(s) left out, with their subtasks, as another task has the same ID: %s.\n";
    case sLinksLeftOut:
        return L"%n dependency link(s) left out, as they would link a task to itself, to its summary task or "
               L"in a circle: %s.\n";
    case sValuesReplaced:
        return L"%n value(s) could not be read or were out of range (dates, durations, loads) and were replaced by "
               L"defaults.\n";
    case sCannotSave: return L"Could not save \"%f\": %c.";
    case sCannotRead: return L"Could not open \"%f\": %c.";
    case sPackageDamaged: return L"Could not open \"%f\": the document package is damaged (%c).";
    case sNoSpace: return L"there is no space left on the disk";
    case sNoPermission: return L"permission was denied";
    case sReadOnlyDisk: return L"the disk is read-only";
    case sNotFound: return L"there is no such file or folder";
    case sNotAFolder: return L"a part of the path is not a folder";
    case sIsAFolder: return L"it is a folder";
    case sNotAnArchive: return L"it is not a zip archive";
    case sMissingPart: return L"the part %f is missing";
    case sDamagedPart: return L"the part %f cannot be read";
    case sNoProject: return L"Failed to load document.\nIt has no project element.";
    case sDatesOffCalendar:
        return L"%n task(s) do not keep the dates saved with them, as those do not fit the document's calendar "
               L"(a start on a day without working time, or an end the duration no longer reaches): their dates "
               L"were computed again from their starts and durations, and their links may now show gaps: %s.\n";
    // Takes two unsigned long long arguments, the ratio first and the megabytes second; swapping
    // them would still format, but with the wrong meaning.
    case sPackageRatio:
        return L"The package unpacks to more than %llu times its own size (and more than %llu MB), the most a "
               L"package may unpack to.";
    case sPackageCeiling: return L"The package unpacks to more than %llu MB in all, the most a package may unpack to.";
    case sDocumentTooLarge: return L"The document is larger than %llu MB, the most a document may hold.";
    case sTextTooLong: return L"A text in the document is longer than %llu characters, the most one text may hold.";
    case sTooDeep: return L"Tasks are nested more than %llu levels deep, the most a document may hold.";
    case sAttachmentsTooLarge: return L"The attachments come to more than %llu MB, the most one document may restore.";
    // The arguments must come in the order and types of the marks: a wide string, a long, then an
    // unsigned long long. A printf function cannot check this for a text chosen at run time.
    case sTaskTextTooLong:
        return L"The %ls of task %ld is longer than %llu characters, the most one text may hold; shorten it to save "
               L"the document.";
    case sDocumentTextTooLong:
        return L"A text (%ls) of the document is longer than %llu characters, the most one text may hold; shorten it "
               L"to save the document.";
    case sOldPackageDocType: return L"Rux2 document";
    case sOldPackageFilter: return L"Rux2 document (*.rux2)";
    case sOldPackageExtension: return L"rux2";
    // An unknown id gives an empty text and no error; the functions that fill marks find none in
    // it and return it empty too.
    default: return {};
    }
}

namespace {

// Replaces the first occurrence only and leaves a text without the mark alone. The value put in is
// not searched again in the same call, so a value that holds its own mark cannot cause a loop.
void ReplaceMark(std::wstring& text, std::wstring_view mark, const std::wstring& value)
{
    if (const std::size_t at = text.find(mark); at != std::wstring::npos)
        text.replace(at, mark.size(), value);
}

} // namespace

std::wstring FormatAdapterString(unsigned id, std::size_t count, const std::wstring& list)
{
    std::wstring text = AdapterString(id);
    // The count goes in before the list, as digits can never hold a mark while the list is free
    // text. With count 2 and list "4, 7", sTasksLeftOut begins "2 task(s) left out" and ends "the
    // same ID: 4, 7."
    ReplaceMark(text, L"%n", std::to_wstring(count));
    ReplaceMark(text, L"%s", list);
    return text;
}

std::wstring FileFailureText(unsigned id, const std::wstring& file, const std::wstring& cause)
{
    // The cause goes in first: a file name may hold the other mark.
    std::wstring text = AdapterString(id);
    ReplaceMark(text, L"%c", cause);
    // In the texts with both marks %f stands before %c, so the first one found is the text's own
    // even if the cause put in above holds a %f. A text with %f alone, such as sMissingPart, works
    // here too: the cause is then dropped.
    ReplaceMark(text, L"%f", file);
    return text;
}

// Expects an errno value, taken before another library call can overwrite it. Several numbers may
// share one text: EACCES and EPERM both read "permission was denied".
std::wstring FileErrorCause(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return AdapterString(sNoSpace);
    case EACCES:
    case EPERM: return AdapterString(sNoPermission);
    case EROFS: return AdapterString(sReadOnlyDisk);
    case ENOENT: return AdapterString(sNotFound);
    case ENOTDIR: return AdapterString(sNotAFolder);
    case EISDIR: return AdapterString(sIsAFolder);
    default: {
        // The characters belong to the C library and a later strerror call may overwrite them, so
        // they are copied into a string at once.
        const char* text = std::strerror(error);
        return std::wstring(text, text + std::strlen(text));
    }
    }
}

} // namespace rux::xmladapter
