#include "addins/taskscope/edit/DependInput.h"

#include "addins/taskscope/sheet/RowTexts.h"

#include <cwctype>

namespace rux::taskscope {

namespace {

// The type named by a code, compared as written.
bool TypeOfCode(const std::wstring& code, RuxDependencyType& type)
{
    static const struct {
        const wchar_t* code;
        RuxDependencyType type;
    } codes[] = {
        {L"SS", dtStartToStart}, {L"SF", dtStartToFinish}, {L"FS", dtFinishToStart}, {L"FF", dtFinishToFinish}};
    for (const auto& entry : codes) {
        if (code == entry.code) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// The leading decimal digits after blanks, as a row number; -1 when there are none.
// Digits beyond any row number give a number beyond every sheet.
long LeadingRow(const std::wstring& text)
{
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    if (at >= text.size() || !std::iswdigit(static_cast<wint_t>(text[at])))
        return -1;
    long value = 0;
    for (; at < text.size() && std::iswdigit(static_cast<wint_t>(text[at])); ++at)
        value = value > 100000000L ? value : value * 10 + (text[at] - L'0');
    return negative ? -value : value;
}

} // namespace

void LinkPredecessorFromToken(SheetContext& context, const std::wstring& tokenText, ITask* task)
{
    std::wstring token = TrimText(tokenText);
    if (token.empty())
        return;
    RuxDependencyType type = dtStartToFinish;
    if (token.size() >= 3 && TypeOfCode(TrimText(token.substr(0, 2)), type))
        token.erase(0, 2);
    const long row = LeadingRow(token);
    if (row <= 0 || row > context.rows.Count())
        return;
    ITask* source = context.rows.TaskAt(row);
    LONG sourceId = 0;
    LONG taskId = 0;
    if (source == nullptr || FAILED(source->get_ID(&sourceId)) || FAILED(task->get_ID(&taskId)))
        return;
    // A link the model refuses (a loop, the task itself) is left out; the other tokens still link.
    context.tree->DependencyLink(sourceId, taskId, type);
}

HRESULT SetTaskPredecessorsFromText(SheetContext& context, const std::wstring& text, ITask* task)
{
    const std::wstring trimmed = TrimText(text);
    CComPtr<ITaskDependencies> predecessors;
    HRESULT hr = task->get_Predecessors(&predecessors);
    if (SUCCEEDED(hr) && predecessors == nullptr)
        hr = E_POINTER;
    if (FAILED(hr))
        return hr;
    if (hr = predecessors->DeleteAll(); FAILED(hr))
        return hr;
    std::size_t start = 0;
    while (start <= trimmed.size()) {
        std::size_t end = trimmed.find(L';', start);
        if (end == std::wstring::npos)
            end = trimmed.size();
        LinkPredecessorFromToken(context, trimmed.substr(start, end - start), task);
        start = end + 1;
    }
    // Rows keep their numbers, so only this task's Depend text can have changed.
    SetDependCell(context, task);
    return S_OK;
}

} // namespace rux::taskscope
