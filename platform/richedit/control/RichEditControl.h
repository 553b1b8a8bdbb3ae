#pragma once
// The rich-text editor control as a COM object: IDispatch answered from its
// dispatch table over a QTextDocument, its events raised through a connection
// point, its window a Qt text editor on the same document. Everything but the
// window works without a screen. A dialog or pane hosts it by class id
// (RichEditClassIdText) through rux::host::MakeHostedControlWidget or ControlHost.

#include "platform/richedit/RichEditIdentity.h"
#include "platform/richedit/control/RichEditCommands.h"

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/host/IHostedControl.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <QTextCharFormat>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTextDocument;
class QTextCursor;

namespace rux::richedit {

class RichEditView;
class RichEditPages;

class RichEditControl : public ComObject<IRichEdit, ConnectionPointContainerImpl, IHostedControl> {
public:
    RichEditControl();
    ~RichEditControl() override;

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID lcid, DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    // IHostedControl: the editor window in a host window.
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override;

    QTextDocument& Document() { return *document_; }
    // The caret and selection the members act on: the editor's own once its window exists.
    QTextCursor Cursor() const;
    void SetCursor(const QTextCursor& cursor);
    RichEditPages& Pages() { return *pages_; }
    RichEditView* View() const { return view_.get(); }

    // The document's text as RTF: the text last put, unchanged, while the user has not
    // changed the document since; written anew otherwise.
    std::string RichText() const;
    // Replaces the document with rich text (RTF or plain text); a refused RTF shows as plain text.
    void SetRichText(const std::string& bytes);
    // The same through the text property: the text is kept as it came, to be given back while unedited.
    void SetNoteText(const std::wstring& text);
    std::wstring NoteText() const;
    // Text formats made by member 58, by font id from 1.
    std::vector<QTextCharFormat>& Fonts() { return fonts_; }
    bool& ReadOnly() { return readOnly_; }
    // How commands ask the user for a file or a search text.
    RichEditPrompts& Prompts() { return prompts_; }
    // The last refusal of the RTF reader, empty when the last text was read.
    const std::wstring& LastReadError() const { return lastReadError_; }

    LONG& DataFormat() { return dataFormat_; }
    bool& CreatedFlag() { return created_; }
    // Where printing goes while set: a PDF file of that path.
    std::wstring& PrintFile() { return printFile_; }

    // Raises an event; arguments first to last.
    HRESULT Fire(DISPID event, std::vector<CComVariant> arguments = {});
    // The document changed by the user (or a member): forget the stored bytes, raise the change events.
    void DocumentEdited();

private:
    std::unique_ptr<QTextDocument> document_;
    std::unique_ptr<QTextCursor> cursor_;
    std::unique_ptr<RichEditPages> pages_;
    std::unique_ptr<RichEditView> view_;
    ConnectionPoint& events_;
    std::optional<std::wstring> storedText_;
    std::vector<QTextCharFormat> fonts_;
    bool readOnly_ = false;
    RichEditPrompts prompts_;
    std::wstring lastReadError_;
    std::wstring printFile_;
    LONG dataFormat_ = RichEditFormat::Rich;
    bool created_ = false;
    bool settingText_ = false;
};

} // namespace rux::richedit
