// The control object: its document, the text property's stored form, its
// events and IDispatch answered through the dispatch table.

#include "platform/richedit/control/RichEditControl.h"

#include "platform/richedit/control/RichEditCall.h"
#include "platform/richedit/control/RichEditDispatch.h"
#include "platform/richedit/control/RichEditPages.h"
#include "platform/richedit/control/RichEditView.h"
#include "platform/richedit/control/RichTextEditor.h"
#include "platform/richedit/rtf/RtfReader.h"
#include "platform/richedit/rtf/RtfWriter.h"

#include "platform/dispatch/DispatchArguments.h"

#include <QTextCursor>
#include <QTextDocument>

namespace rux::richedit {

namespace {

// RTF is 7-bit text: its characters are its bytes. Other text, plain notes
// with accented letters among them, keeps its characters in UTF-8.
std::string BytesOf(const std::wstring& text)
{
    // A character above 0xFF has no single-byte form, so one such character sends the whole text
    // to UTF-8, even when it begins like RTF. Narrow text that is not RTF goes there too: U+00E9
    // becomes the two bytes C3 A9.
    const bool narrow = std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x100; });
    if (narrow) {
        std::string bytes(text.begin(), text.end());
        if (LooksLikeRtf(bytes))
            return bytes;
    }
    return QString::fromStdWString(text).toStdString();
}

// The text of bytes as BytesOf makes them: RTF byte for byte, other text from UTF-8.
std::wstring TextOf(const std::string& bytes)
{
    if (LooksLikeRtf(bytes))
        return std::wstring(bytes.begin(), bytes.end());
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdWString();
}

} // namespace

// The document is declared ahead of the caret and the pages, so it exists when they are built on
// it and outlives them on destruction.
RichEditControl::RichEditControl()
    : document_(std::make_unique<QTextDocument>()), cursor_(std::make_unique<QTextCursor>(document_.get())),
      pages_(std::make_unique<RichEditPages>(*document_)), events_(AddConnectionPoint(IRichEditEvents::iid)),
      prompts_(DialogPrompts())
{
    QObject::connect(document_.get(), &QTextDocument::contentsChanged, [this] {
        // Loading text also changes the contents. Without this test a load would count as an edit
        // and raise the change events.
        if (!settingText_)
            DocumentEdited();
    });
}

RichEditControl::~RichEditControl()
{
    // The view holds a reference to this control, so it goes first, while all the other members
    // still exist.
    view_.reset();
}

// Returns a copy: moving it does not move the control's caret until it is handed back through
// SetCursor.
QTextCursor RichEditControl::Cursor() const
{
    return view_ != nullptr && view_->Editor() != nullptr ? view_->Cursor() : *cursor_;
}

void RichEditControl::SetCursor(const QTextCursor& cursor)
{
    *cursor_ = cursor;
    if (view_ != nullptr)
        view_->SetCursor(cursor);
}

std::string RichEditControl::RichText() const
{
    if (storedText_)
        return BytesOf(*storedText_);
    return WriteRtf(*document_);
}

void RichEditControl::SetRichText(const std::string& bytes)
{
    // Both ways of setting text meet in SetNoteText, so the stored text, the caret and the undo
    // history are treated alike.
    SetNoteText(TextOf(bytes));
}

void RichEditControl::SetNoteText(const std::wstring& text)
{
    // Must be raised before ReadRtf touches the document and lowered only when the view has been
    // told of the new contents.
    settingText_ = true;
    const std::string bytes = BytesOf(text);
    const RtfReadResult read = ReadRtf(bytes, *document_);
    lastReadError_ = read.error;
    // Otherwise an undo could step back past the load into the previous text.
    document_->clearUndoRedoStacks();
    *cursor_ = QTextCursor(document_.get());
    if (view_ != nullptr)
        view_->DocumentReplaced();
    settingText_ = false;
    // Kept as it was passed in, not as the reader understood it, so that reading the property back
    // without an edit gives the same characters.
    storedText_ = text;
}

std::wstring RichEditControl::NoteText() const
{
    if (storedText_)
        return *storedText_;
    const std::string rtf = WriteRtf(*document_);
    // RTF is 7-bit, so widening byte by byte loses nothing.
    return std::wstring(rtf.begin(), rtf.end());
}

void RichEditControl::DocumentEdited()
{
    // Dropped before the events are raised, so a sink that reads the text from its handler gets
    // the edited document and not the old text.
    storedText_.reset();
    Fire(RichEditEvent::Changed);
    Fire(RichEditEvent::Modified);
}

HRESULT RichEditControl::Fire(DISPID event, std::vector<CComVariant> arguments)
{
    // DISPPARAMS holds arguments last to first: arguments {a, b} are sent as {b, a}. The reversed
    // entries are plain copies of the structs, so the arguments vector goes on owning any strings
    // and must live until the call returns.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return events_.FireDispatch(event, &params);
}

HRESULT RichEditControl::CreateControlWindow(HWND parent, const RECT& rect, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    // A later call reuses the same view and only shows it again in the given parent.
    if (view_ == nullptr)
        view_ = std::make_unique<RichEditView>(*this);
    *window = view_->ShowIn(parent, rect);
    return *window != nullptr ? S_OK : E_FAIL;
}

HRESULT RichEditControl::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    // Zero tells callers that there is no type description; they have to work through
    // GetIDsOfNames and Invoke.
    return S_OK;
}

HRESULT RichEditControl::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT RichEditControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds)
{
    if (names == nullptr || dispIds == nullptr || nameCount == 0)
        return E_POINTER;
    const RichEditMemberEntry* found = FindRichEditMemberByName(names[0]);
    dispIds[0] = found != nullptr ? found->id : DISPID_UNKNOWN;
    // Names after the first are parameter names, which the table does not hold. Asking for one
    // fails the call, though the member's own id is still filled in.
    for (UINT i = 1; i < nameCount; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    return found != nullptr && nameCount == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT RichEditControl::Invoke(DISPID dispId, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* argError)
{
    const RichEditMemberEntry* member = FindRichEditMember(dispId);
    if (member == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    // Done before the arguments are checked, so a failed call leaves an empty result and not an
    // uninitialised one.
    if (result != nullptr)
        VariantInit(result);
    // Keeps the control alive should a sink release it while a member runs.
    CComPtr<IRichEdit> self(this);
    RichEditCall call(flags, params, result, argError);
    // The handler runs only when this check succeeds, so the counts in the table are what a
    // handler may rely on.
    HRESULT hr = call.Check(member->required, member->count);
    if (SUCCEEDED(hr))
        hr = member->handler(*this, call);
    return FAILED(hr) ? DispatchArguments::MemberFailed(hr, exception) : hr;
}

} // namespace rux::richedit
