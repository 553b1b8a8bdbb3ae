#include "addins/exchange/mapferry/MapFileDialogs.h"

#include "addins/skeleton/HostCommands.h"
#include "common/files/WidePath.h"
#include "platform/files/UserFolders.h"
#include "platform/win/services/DialogServices.h"

#include <cstdlib>

#include <algorithm>
#include <vector>

using rux::addin::TranslateKey;

namespace rux::mapferry {

namespace {

// "<translation of sDocuments>(*.mmap)|*.mmap||" in the dialog's form: the "|" become null characters.
std::wstring MapFilter(IDocumentData* document)
{
    const CComBSTR documents = TranslateKey(document, L"sDocuments");
    std::wstring filter(documents.m_str == nullptr ? L"" : documents.m_str);
    filter += L"(*.mmap)|*.mmap||";
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    return filter;
}

// A name without a folder (a document never saved) is proposed in the user's documents folder, else in
// the home folder, not in whatever folder the process happens to be in.
std::wstring StartFolder(const std::wstring& proposed)
{
    if (proposed.find(L'/') != std::wstring::npos)
        return {};
    const std::string documents = UserFolders::Documents();
    const char* home = std::getenv("HOME");
    const std::string folder = UserFolders::IsFolder(documents) ? documents : home != nullptr ? home : "";
    return rux::common::WideFromPath(folder);
}

std::optional<std::wstring> Choose(IDocumentData* document, bool save, const std::wstring& proposed)
{
    const std::wstring filter = MapFilter(document);
    const std::wstring folder = StartFolder(proposed);
    std::vector<wchar_t> file(4096, L'\0');
    proposed.copy(file.data(), std::min(proposed.size(), file.size() - 1));
    OPENFILENAMEW request{};
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    request.lpstrDefExt = L"mmap";
    // The process's current folder stays as it was: later relative paths do not depend on this choice.
    request.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    const BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    if (!chosen)
        return std::nullopt;
    return std::wstring(file.data());
}

} // namespace

std::wstring DefaultMapName(const std::wstring& documentFile)
{
    if (documentFile.empty())
        return L"Default";
    const std::size_t period = documentFile.find_last_of(L'.');
    const std::size_t slash = documentFile.find_last_of(L"/\\");
    if (period == std::wstring::npos || (slash != std::wstring::npos && period < slash))
        return documentFile;
    return documentFile.substr(0, period);
}

std::optional<std::wstring> ChooseMapToWrite(IDocumentData* document, const std::wstring& documentFile)
{
    return Choose(document, true, DefaultMapName(documentFile));
}

std::optional<std::wstring> ChooseMapToRead(IDocumentData* document)
{
    return Choose(document, false, std::wstring());
}

} // namespace rux::mapferry
