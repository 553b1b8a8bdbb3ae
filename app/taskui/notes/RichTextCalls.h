#pragma once
// The calls the notes make of the hosted rich-text control, by DISPID: its
// text in the form task notes hold, whether it holds any text, its command
// codes (run, enabled, checked), the caret and the font there, the selected
// text and the link at the caret. A failing call answers empty or false.

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/variant/Dispatch.h"

#include <string>

namespace rux::notes {

// The control's class id, as dialogs and the note editor host it.
inline constexpr const wchar_t* kRichTextClassId = L"{FFA315A3-20D3-11CF-8FDD-943611C10000}";

// The rich text of an empty note.
inline constexpr const wchar_t* kEmptyRichText = L"{\\rtf\\ansi}";

// Command codes of the control (run, enabled and checked by code).
namespace rtf {
inline constexpr int kRefresh = 710;
inline constexpr int kInsertPicture = 632;
inline constexpr int kSelectWord = 727;
} // namespace rtf

// Font at a text position.
struct TextFont {
    std::wstring name;
    int size = 0;
};

class RichTextCalls {
public:
    RichTextCalls() = default;
    explicit RichTextCalls(IDispatch* control) : control_(control) {}
    void Attach(IDispatch* control) { control_ = control; }
    IDispatch* Control() const { return control_; }
    explicit operator bool() const { return control_ != nullptr; }

    // Property 28, in the format chosen before (method 74; 3 is the notes' form).
    bool SelectFormat(int format);
    bool SetText(const std::wstring& text);
    std::wstring Text();
    // Method 255 with 0: false when the document holds no text.
    bool HoldsText();
    // Property 4, set to true after creation.
    void SetCreated(bool created);
    // Method 88 with 1: several tasks are shown, no note.
    void ShowSeveralTasks();

    bool Run(int code);
    bool Enabled(int code);
    bool Checked(int code);

    // Method 47: the caret's line and column.
    bool Caret(long& line, long& column);
    // Method 110: the text position of a line and column.
    long Position(long line, long column);
    // Method 31: the font at a position.
    TextFont FontAt(long position);
    // Methods 37 and 39: the selection's font name and size.
    void SetFont(const std::wstring& name, int size);
    // Methods 41 and 42: the selection's text and background colour.
    void SetTextColor(COLORREF color);
    void SetBackColor(COLORREF color);

    // Method 180: the link at the caret (mode as the control takes it).
    bool LinkAtCaret(int mode, std::wstring& text, std::wstring& target);
    // Methods 402 and 403: the selected text, empty when one character or none is selected.
    std::wstring SelectedText();
    // Methods 158 and 345: inserts a link at the caret.
    void InsertLink(const std::wstring& text, const std::wstring& target);
    // Method 219: the caret's text position; method 310 moves the caret to a position.
    long CaretPosition();
    void MoveCaret(long position);

private:
    HRESULT Call(DISPID id, WORD flags, VARIANT* arguments, UINT count, VARIANT* result);
    // A method of one number whose answer is read as a bool.
    bool AnswersTrue(DISPID id, long argument);

    CComPtr<IDispatch> control_;
};

} // namespace rux::notes
