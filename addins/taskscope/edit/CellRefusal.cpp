/*
 * Builds the sentence for a refused cell text and puts it into the message pane of the program's
 * window. SayRefusal takes the sentence from RefusalWord and keeps it in the edit state.
 * ClearRefusal blanks the pane only while that kept sentence is not empty, so both must be given
 * the same EditState.
 */
#include "addins/taskscope/edit/CellRefusal.h"

#include "common/text/WideFormat.h"
#include "platform/base/WinHandles.h"
#include "platform/win/windows/MessageText.h"

namespace rux::taskscope {

namespace {

// The caption row 0 shows above the column.
std::wstring ColumnCaption(IGrid* sheet, LONG col)
{
    CComBSTR caption;
    // Leaves the sheet's operation cell on row 0 of col, so a caller must set its own column and
    // row again before it reads or writes a cell.
    if (sheet == nullptr || FAILED(sheet->put_Col(col)) || FAILED(sheet->put_Row(0)) ||
        FAILED(sheet->get_Text(&caption)))
        return {};
    return caption.m_str == nullptr ? std::wstring() : std::wstring(caption.m_str, caption.Length());
}

HWND ProgramWindow(SheetContext& context)
{
    LONG window = 0;
    if (context.shared.application == nullptr || FAILED(context.shared.application->get_hWnd(&window)))
        return nullptr;
    return HandleFromLong<HWND>(window);
}

} // namespace

std::wstring RefusalWord(SheetContext& context, LONG col, const CellRefusal& refusal)
{
    CComBSTR message;
    // With no document, or when the translation fails, the message key itself is used as the text.
    if (context.document == nullptr ||
        FAILED(context.document->TranslateString(CComBSTR(refusal.messageKey), &message)))
        message = refusal.messageKey;
    return common::FillMessage(message.m_str == nullptr ? std::wstring()
                                                        : std::wstring(message.m_str, message.Length()),
                               ColumnCaption(context.sheet, col), refusal.text);
}

void SayRefusal(SheetContext& context, EditState& state, LONG col, const CellRefusal& refusal)
{
    state.refusalWord = RefusalWord(context, col, refusal);
    win::ShowMessageText(ProgramWindow(context), state.refusalWord);
}

void ClearRefusal(SheetContext& context, EditState& state)
{
    if (state.refusalWord.empty())
        return;
    state.refusalWord.clear();
    win::ShowMessageText(ProgramWindow(context), L"");
}

} // namespace rux::taskscope
