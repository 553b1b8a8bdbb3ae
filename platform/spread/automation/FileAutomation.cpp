// Dispatch members that read and write files: the workbook file, HTML and
// Excel export, and Excel import.

#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadLog.h"
#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/WorkbookFile.h"

#include "platform/base/TextEncoding.h"
#include "platform/files/AtomicFile.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <fstream>
#include <iterator>

namespace rux::spread {

namespace members {

// 2147483648 bytes, or 2 GiB. It bounds both the file that ReadWholeFile takes into memory and the
// BSTR that SaveWorkbookBytes allocates, where it also ensures that the size fits the UINT length.
// A size of exactly this many bytes is still accepted.
constexpr std::uintmax_t kMaxWorkbookFileSize = std::uintmax_t(1) << 31;

// Declared ahead because CheckedPath calls it before its definition.
HRESULT PathArgument(SpreadCall& call, UINT position, std::filesystem::path* path);

// Answers FALSE and leaves the reason in the thread's error information; the call itself succeeds.
HRESULT AnswerFalse(SpreadCall& call, HRESULT code, const std::wstring& description)
{
    call.ReturnBool(false);
    SpreadError(code, description);
    return S_OK;
}

// Checks the call's shape, then reads the file name that comes first.
HRESULT CheckedPath(SpreadCall& call, UINT required, UINT count, std::filesystem::path* path)
{
    // A wrong argument count or a bad file name comes back as a failing HRESULT. That differs from
    // AnswerFalse, which is for calls that were well formed but could not do their work.
    HRESULT hr = call.Check(required, count);
    return SUCCEEDED(hr) ? PathArgument(call, 0, path) : hr;
}

// Reads the text argument and converts it to UTF-8 for the path. Text that cannot be converted is
// refused together with the empty name, and the path is written only on success.
HRESULT PathArgument(SpreadCall& call, UINT position, std::filesystem::path* path)
{
    std::wstring text;
    HRESULT hr = call.Text(position, &text);
    if (SUCCEEDED(hr)) {
        std::optional<std::string> utf8 = Utf8FromWide(text);
        if (!utf8 || utf8->empty())
            return SpreadError(E_INVALIDARG, L"The file name is empty or not valid");
        *path = std::filesystem::path(*utf8);
    }
    return hr;
}

// Measures the file, sizes the buffer once and fills it with a single read. On failure the error
// text is set and the buffer may already have been resized, so its content must not be used.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>* bytes, std::wstring* error)
{
    std::error_code code;
    std::uintmax_t size = std::filesystem::file_size(path, code);
    // When file_size fails it returns the largest uintmax_t, which is also above the limit. The
    // message is therefore chosen by the error code and not by the size.
    if (code || size > kMaxWorkbookFileSize) {
        *error = code ? L"The workbook file cannot be read" : L"The workbook file is too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes->resize(static_cast<std::size_t>(size));
    // A file that could not be opened, or that became shorter since it was measured, fails here
    // because the read cannot deliver all the bytes. An empty file passes with no bytes, which
    // leaves the verdict to WorkbookFile::Load.
    if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) {
        *error = L"The workbook file cannot be read";
        return false;
    }
    return true;
}

// Reads the whole file before the workbook is touched, so an unreadable file leaves the control as
// it was. Only a workbook in this control's own format answers TRUE; the other outcomes answer
// FALSE with the reason in the error information.
HRESULT LoadWorkbook(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    std::filesystem::path path;
    HRESULT hr = CheckedPath(call, 1, 1, &path);
    if (FAILED(hr))
        return hr;
    std::vector<std::uint8_t> bytes;
    std::wstring error;
    if (!ReadWholeFile(path, &bytes, &error)) {
        return AnswerFalse(call, E_FAIL, error);
    }
    switch (WorkbookFile::Load(bytes, control.Book(), &error)) {
    case WorkbookLoad::Loaded:
        // Bytes kept from an earlier load no longer belong to this workbook. If they stayed, a
        // matching revision would make the next save write them in place of the new content.
        control.Foreign().reset();
        control.State().ResetForNewWorkbook();
        call.ReturnBool(true);
        return S_OK;
    case WorkbookLoad::Foreign:
        // Kept as it is, to be saved back unchanged while nothing is edited.
        control.Foreign() = SpreadControl::ForeignWorkbook{std::move(bytes), control.Book().Revision()};
        // The local vector has been moved from by now, so the size is taken from the stored copy.
        SpreadLog(L"Spreadsheet: a workbook in another format is kept unchanged (" +
                  std::to_wstring(control.Foreign()->bytes.size()) + L" bytes)");
        SpreadError(RUX_E_BAD_DOCUMENT, L"The workbook is in a format this control does not read; its bytes are kept "
                                        L"unchanged until the sheets are edited");
        break;
    case WorkbookLoad::Damaged: SpreadError(RUX_E_BAD_DOCUMENT, error); break;
    }
    // Foreign and damaged workbooks both end here, and the error information tells them apart.
    call.ReturnBool(false);
    return S_OK;
}

namespace {

// Whether the workbook is saved as the bytes of another format it was loaded from: so while it is not edited.
bool KeepsForeignBytes(SpreadControl& control)
{
    // The revision was recorded when the bytes were loaded. If that was 7 and the book is still at
    // 7, the bytes stand for it; once an edit has moved it to 8, they no longer do.
    const auto& foreign = control.Foreign();
    return foreign && foreign->revision == control.Book().Revision();
}

// Once the workbook is saved: a workbook of another format that was edited is now in this control's format.
void WorkbookSaved(SpreadControl& control)
{
    // Call this only after the bytes have been written or built, because it gives up the foreign
    // bytes for good. When the workbook is unedited they stay, so that a second save gives the
    // same bytes again.
    auto& foreign = control.Foreign();
    if (foreign && !KeepsForeignBytes(control)) {
        foreign.reset();
        SpreadLog(L"Spreadsheet: the workbook in another format was replaced by this control's format");
        // Passing S_OK leaves a note in the error information while the save itself still counts
        // as a success.
        SpreadError(S_OK, L"The workbook in another format was edited and is now saved in this control's format");
    }
}

} // namespace

HRESULT SaveWorkbook(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    std::filesystem::path path;
    HRESULT hr = CheckedPath(call, 1, 2, &path);
    if (FAILED(hr))
        return hr;
    // Decided once, so that the choice of bytes below cannot disagree with itself. When the
    // foreign bytes are kept, the workbook is not serialised at all.
    const bool keepForeign = KeepsForeignBytes(control);
    const std::vector<std::uint8_t> saved = keepForeign ? std::vector<std::uint8_t>()
                                                        : WorkbookFile::Save(control.Book());
    const std::vector<std::uint8_t>& bytes = keepForeign ? control.Foreign()->bytes : saved;
    std::string failure;
    // A failed write returns before WorkbookSaved, so the foreign bytes and their revision survive
    // and the save can be tried again.
    if (!rux::files::WriteFileAtomically(path, bytes, &failure)) {
        return AnswerFalse(call, E_FAIL,
                           L"The workbook file cannot be written: " + WideFromUtf8(failure).value_or(L""));
    }
    WorkbookSaved(control);
    call.ReturnBool(true);
    return S_OK;
}

// Gives the caller a BSTR that it owns and must free, or null on failure. The sheets named in
// withoutContent matter only for this control's own format; foreign bytes are given back whole.
HRESULT SaveWorkbookBytes(SpreadControl& control, std::span<const int> withoutContent, BSTR* bytes)
{
    if (bytes == nullptr)
        return E_POINTER;
    *bytes = nullptr;
    // This control's format is counted, then written straight into the BSTR: the bytes are held once.
    const bool keepForeign = KeepsForeignBytes(control);
    // The size must be worked out with the same book and the same withoutContent as the SaveInto
    // call below, because it fixes the length of the buffer that call fills.
    const std::size_t size = keepForeign ? control.Foreign()->bytes.size()
                                         : WorkbookFile::SavedSize(control.Book(), withoutContent);
    if (size > kMaxWorkbookFileSize)
        return SpreadError(E_FAIL, L"The workbook is too large to be saved");
    // With a null source, SysAllocStringByteLen only reserves the buffer, and SaveInto fills it
    // afterwards. The length counts bytes and not characters, so an odd size such as 5 is kept
    // exactly.
    const char* held = keepForeign ? reinterpret_cast<const char*>(control.Foreign()->bytes.data()) : nullptr;
    CComBSTR saved;
    saved.Attach(SysAllocStringByteLen(held, static_cast<UINT>(size)));
    if (saved.m_str == nullptr)
        return E_OUTOFMEMORY;
    // If this fails, the CComBSTR frees the buffer on return and the caller's pointer stays null.
    if (!keepForeign &&
        !WorkbookFile::SaveInto(control.Book(), std::span(reinterpret_cast<std::uint8_t*>(saved.m_str), size),
                                withoutContent))
        return SpreadError(E_FAIL, L"The workbook changed while it was saved");
    WorkbookSaved(control);
    *bytes = saved.Detach();
    return S_OK;
}

// Turns false with the first edit, although the bytes themselves are held until a save, a load or
// a book import drops them.
HRESULT HoldsForeignWorkbook(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr))
        call.ReturnBool(control.Foreign() && control.Foreign()->revision == control.Book().Revision());
    return hr;
}

HRESULT ExportHtmlBook(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    std::filesystem::path path;
    HRESULT hr = CheckedPath(call, 1, 3, &path);
    if (FAILED(hr))
        return hr;
    std::wstring error;
    bool written = ExportHtml(control.Book(), path, &error);
    if (!written)
        SpreadError(E_FAIL, error);
    call.ReturnBool(written);
    return S_OK;
}

// ExportToExcel 310 (file, sheet name, log file) and ExportExcelBook 509 (file, log file).
HRESULT ExportExcel(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    std::filesystem::path path;
    HRESULT hr = member.id == 310 ? CheckedPath(call, 2, 3, &path) : CheckedPath(call, 1, 2, &path);
    if (FAILED(hr))
        return hr;
    std::vector<int> sheets;
    if (member.id == 310) {
        std::wstring name;
        hr = call.Text(1, &name);
        if (FAILED(hr))
            return hr;
        // An empty name stands for the working sheet; any other name has to be found in the
        // workbook, and a negative index means that it was not.
        int found = name.empty() ? control.State().workingSheet : control.Book().FindSheet(name);
        if (found < 0) {
            return AnswerFalse(call, E_INVALIDARG, L"No sheet is named " + name);
        }
        sheets.push_back(found);
    } else {
        for (int i = 0; i < control.Book().SheetCount(); ++i)
            sheets.push_back(i);
    }
    std::wstring error;
    bool written = ExportXlsx(control.Book(), sheets, path, &error);
    if (!written)
        SpreadError(E_FAIL, error);
    call.ReturnBool(written);
    return S_OK;
}

HRESULT IsExcelFile(SpreadControl&, SpreadCall& call, const SpreadMember&)
{
    std::filesystem::path path;
    HRESULT hr = CheckedPath(call, 1, 1, &path);
    if (SUCCEEDED(hr))
        call.ReturnShort(IsExcelWorkbook(path) ? 1 : 0);
    return hr;
}

// Writes the sheet names into the caller's array of texts, as far as it reaches.
void FillNameArray(VARIANT* argument, const ExcelImportSession& session)
{
    // A script may pass its array inside a variant that is itself passed by reference. One such
    // level is unwrapped before the array type is tested.
    if (argument != nullptr && argument->vt == (VT_VARIANT | VT_BYREF))
        argument = argument->pvarVal;
    SAFEARRAY* array = nullptr;
    if (argument != nullptr && argument->vt == (VT_ARRAY | VT_BSTR))
        array = argument->parray;
    else if (argument != nullptr && argument->vt == (VT_ARRAY | VT_BSTR | VT_BYREF))
        array = *argument->pparray;
    // An argument of another shape is passed over without an error. ExcelSheetList still reports
    // the count and the handle.
    if (array == nullptr || SafeArrayGetDim(array) != 1)
        return;
    // These starting values describe an empty array, so the loop writes nothing if the bounds
    // cannot be read.
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    // Runs until either the names or the slots end. With bounds 1 to 3 and five sheets, the first
    // three names go to slots 1, 2 and 3.
    for (std::size_t i = 0; i < session.sheets.size() && low + static_cast<LONG>(i) <= high; ++i) {
        LONG index = low + static_cast<LONG>(i);
        BSTR name = SysAllocStringLen(session.sheets[i].name.data(), static_cast<UINT>(session.sheets[i].name.size()));
        // SafeArrayPutElement stores its own copy of a BSTR, so this one has to be freed here.
        SafeArrayPutElement(array, &index, name);
        SysFreeString(name);
    }
}

// GetExcelSheetList 308 (file, array of names, out count, log file, out handle, flag).
HRESULT ExcelSheetList(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    std::filesystem::path path;
    HRESULT hr = CheckedPath(call, 6, 6, &path);
    if (FAILED(hr))
        return hr;
    auto session = std::make_unique<ExcelImportSession>();
    std::wstring error;
    if (!ReadExcelWorkbook(path, session.get(), &error)) {
        return AnswerFalse(call, RUX_E_BAD_DOCUMENT, error);
    }
    FillNameArray(call.Raw(1), *session);
    call.SetByRef(2, CComVariant(static_cast<short>(session->sheets.size())));
    // Takes the lowest free number from 1 up: with sessions 1 and 2 held, the new one becomes 3.
    // The control keeps the session, so ExcelSheetImport can use it in later calls.
    std::int16_t handle = 1;
    while (control.ExcelSessions().count(handle) != 0)
        ++handle;
    control.ExcelSessions()[handle] = std::move(session);
    call.SetByRef(4, CComVariant(static_cast<short>(handle)));
    call.ReturnBool(true);
    return S_OK;
}

// ImportExcelSheet 309 (handle, sheet index from 0): into the working sheet.
HRESULT ExcelSheetImport(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG handle = 0;
    LONG index = 0;
    HRESULT hr = call.Check(2, 2);
    if (SUCCEEDED(hr))
        hr = call.Long(0, &handle);
    if (SUCCEEDED(hr))
        hr = call.Long(1, &index);
    if (FAILED(hr))
        return hr;
    auto found = control.ExcelSessions().find(static_cast<std::int16_t>(handle));
    // The test for an unknown handle must come first, since the later ones read the session it
    // would have found. The index counts from 0 whatever the lower bound of the name array was, so
    // in an array starting at 1 the name in slot 1 belongs to index 0.
    if (found == control.ExcelSessions().end() || index < 0 ||
        index >= static_cast<LONG>(found->second->sheets.size())) {
        return AnswerFalse(call, E_INVALIDARG, L"No listed Excel sheet has that handle and number");
    }
    // The session is not removed, so the same handle can import further sheets.
    PutImportedSheet(control.Book(), control.State().workingSheet,
                     found->second->sheets[static_cast<std::size_t>(index)]);
    call.ReturnBool(true);
    return S_OK;
}

// ImportExcelBook 508 (file, log file): the control's workbook becomes the file's sheets.
HRESULT ExcelBookImport(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    std::filesystem::path path;
    HRESULT hr = CheckedPath(call, 1, 2, &path);
    if (FAILED(hr))
        return hr;
    ExcelImportSession session;
    std::wstring error;
    // The file is read in full before the book is reset, so a failed import leaves the current
    // workbook in place.
    if (!ReadExcelWorkbook(path, &session, &error) || session.sheets.empty()) {
        return AnswerFalse(call, RUX_E_BAD_DOCUMENT, error.empty() ? L"The workbook has no sheet" : error);
    }
    Workbook& book = control.Book();
    book.Reset();
    // Caps the count at 32767 sheets; from a file with 40000, the first 32767 are imported and the
    // rest left out.
    book.SetSheetCount(static_cast<int>(std::min<std::size_t>(session.sheets.size(), 32767)));
    for (int i = 0; i < book.SheetCount(); ++i) {
        book.SheetAt(i).SetName(session.sheets[static_cast<std::size_t>(i)].name);
        PutImportedSheet(book, i, session.sheets[static_cast<std::size_t>(i)]);
    }
    control.State().ResetForNewWorkbook();
    // The imported sheets replace any foreign workbook, so a later save must not fall back on its
    // bytes.
    control.Foreign().reset();
    call.ReturnBool(true);
    return S_OK;
}

} // namespace members

} // namespace rux::spread
