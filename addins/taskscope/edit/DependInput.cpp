/*
 * Turns the text of a Depend cell into the predecessor links of one task. The text is split into
 * tokens, and one bad token refuses the whole before any link is touched. The rows are then
 * resolved to task identifiers and compared with the links the task holds, and a LinkChange makes
 * the difference, undoing its work on destruction unless it reached the end. A refusal comes back
 * as S_OK with the token in the refused string, so both results must be looked at. Wanted links
 * point into the parsed ones and LinkChange points into the held ones, so both lists must outlive
 * the change.
 */
#include "addins/taskscope/edit/DependInput.h"

#include "addins/taskscope/sheet/RowTexts.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace rux::taskscope {

namespace {

struct TypeCode {
    std::wstring code;
    RuxDependencyType type;
};

// The four codes as the cell shows them and untranslated, longest first, so that no code is taken for
// the start of a longer one. Compared as written.
std::vector<TypeCode> TypeCodes(SheetContext& context)
{
    static const std::pair<const wchar_t*, RuxDependencyType> plain[] = {
        {L"FS", dtFinishToStart}, {L"SS", dtStartToStart}, {L"FF", dtFinishToFinish}, {L"SF", dtStartToFinish}};
    std::vector<TypeCode> codes;
    for (const auto& [code, type] : plain) {
        codes.push_back({code, type});
        CComBSTR shown;
        // Without a document, or when the translation fails or is empty, only the plain code is
        // accepted. An empty code must not enter the list, because CodeAtStart would match it on
        // any text.
        if (context.document != nullptr && SUCCEEDED(context.document->TranslateString(CComBSTR(code), &shown)) &&
            shown.Length() > 0)
            codes.push_back({std::wstring(shown.m_str, shown.Length()), type});
    }
    // If FS is shown as "FSX", then "FSX3" must meet "FSX" first; cutting "FS" would leave "X3",
    // which has no leading digit and is refused. The sort is stable, so of two equal spellings the
    // one earlier in the table decides.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const TypeCode& a, const TypeCode& b) { return a.code.size() > b.code.size(); });
    return codes;
}

// On a match the code is cut from the text and the rest trimmed, ready for the digits; without one
// the text stays as it was.
std::optional<RuxDependencyType> CodeAtStart(const std::vector<TypeCode>& codes, std::wstring& text)
{
    for (const TypeCode& code : codes) {
        if (text.compare(0, code.code.size(), code.code) == 0) {
            text = TrimText(text.substr(code.code.size()));
            return code.type;
        }
    }
    return std::nullopt;
}

std::optional<RuxDependencyType> WholeCode(const std::vector<TypeCode>& codes, const std::wstring& text)
{
    for (const TypeCode& code : codes)
        if (text == code.code)
            return code.type;
    return std::nullopt;
}

// A row number, a code before or after it, or none; nothing else.
std::optional<TypedLink> ReadToken(const std::vector<TypeCode>& codes, const std::wstring& token, LONG rows)
{
    std::wstring rest = token;
    const std::optional<RuxDependencyType> before = CodeAtStart(codes, rest);
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= L'0' && rest[digits] <= L'9')
        ++digits;
    // More digits than any row number has are a row beyond the sheet.
    if (digits == 0 || digits > 9)
        return std::nullopt;
    // At most nine digits get here, so the value is no more than 999999999 and fits a LONG;
    // std::stol cannot throw.
    const LONG row = std::stol(rest.substr(0, digits));
    const std::wstring after = TrimText(rest.substr(digits));
    std::optional<RuxDependencyType> type = before;
    if (!after.empty()) {
        // One code at most: "3 SS" leaves "SS" after the digits and gives row 3 start-to-start,
        // but "FS3FS" is refused although both codes agree. The remainder must be a code as a
        // whole, so "3SS4" is refused too.
        type = before ? std::nullopt : WholeCode(codes, after);
        if (!type)
            return std::nullopt;
    }
    if (row < 1 || row > rows)
        return std::nullopt;
    return TypedLink{row, type.value_or(dtFinishToStart), token};
}

std::vector<std::wstring> Tokens(const std::wstring& text)
{
    std::vector<std::wstring> tokens;
    std::size_t start = 0;
    // The start may equal the size, where substr still gives an empty piece: "3;" yields "3" and a
    // blank that is dropped. An empty text yields no tokens at all.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(L";,", start);
        if (end == std::wstring::npos)
            end = text.size();
        if (std::wstring token = TrimText(text.substr(start, end - start)); !token.empty())
            tokens.push_back(std::move(token));
        start = end + 1;
    }
    return tokens;
}

struct HeldLink {
    LONG sourceId = 0;
    // The type as read from the model. A retype does not update it, since PutBack restores the
    // link from it.
    RuxDependencyType type = dtFinishToStart;
    CComPtr<ITaskDependency> dependency;
};

// A call that succeeds but gives a null object counts as E_POINTER, so each entry in held has a
// dependency that can be called.
HRESULT ReadHeldLinks(ITask* task, std::vector<HeldLink>& held)
{
    CComPtr<ITaskDependencies> predecessors;
    HRESULT hr = task->get_Predecessors(&predecessors);
    if (SUCCEEDED(hr) && predecessors == nullptr)
        hr = E_POINTER;
    LONG count = 0;
    if (FAILED(hr) || FAILED(hr = predecessors->get_Count(&count)))
        return hr;
    for (LONG at = 0; at < count; ++at) {
        HeldLink link;
        CComPtr<ITask> source;
        if (FAILED(hr = predecessors->Item(at, &link.dependency)) || link.dependency == nullptr ||
            FAILED(hr = link.dependency->get_PairTask(&source)) || source == nullptr ||
            FAILED(hr = source->get_ID(&link.sourceId)) || FAILED(hr = link.dependency->get_Type(&link.type)))
            return FAILED(hr) ? hr : E_POINTER;
        held.push_back(std::move(link));
    }
    return S_OK;
}

// The wanted links by the task identifier of their row.
struct WantedLink {
    LONG sourceId = 0;
    const TypedLink* typed = nullptr;
};

const HeldLink* HeldFrom(const std::vector<HeldLink>& held, LONG sourceId)
{
    const auto found =
        std::find_if(held.begin(), held.end(), [&](const HeldLink& link) { return link.sourceId == sourceId; });
    return found == held.end() ? nullptr : &*found;
}

// Changes the task's links into the wanted ones. On a refusal, what was changed is put back and the
// refused token is named.
class LinkChange {
public:
    LinkChange(SheetContext& context, LONG taskId, std::wstring& refused)
        : context_(context), taskId_(taskId), refused_(refused)
    {
    }
    ~LinkChange()
    {
        if (!done_)
            PutBack();
    }
    LinkChange(const LinkChange&) = delete;
    LinkChange& operator=(const LinkChange&) = delete;

    HRESULT Apply(const std::vector<HeldLink>& held, const std::vector<WantedLink>& wanted)
    {
        // Adding and retyping come before removing. A refusal can only arise in this loop, when no
        // link has been removed yet, so PutBack has just additions and type changes to undo.
        for (const WantedLink& link : wanted) {
            const HeldLink* kept = HeldFrom(held, link.sourceId);
            const RuxDependencyType type = link.typed->type;
            if (kept != nullptr && kept->type != type) {
                if (FAILED(kept->dependency->put_Type(type)))
                    return Refuse(link);
                retyped_.push_back(kept);
            } else if (kept == nullptr) {
                // Any result but S_OK is a refusal here, including success codes such as S_FALSE.
                if (context_.tree->DependencyLink(link.sourceId, taskId_, type) != S_OK)
                    return Refuse(link);
                added_.push_back(link.sourceId);
            }
        }
        for (const HeldLink& link : held) {
            const bool stays = std::any_of(wanted.begin(), wanted.end(),
                                           [&](const WantedLink& want) { return want.sourceId == link.sourceId; });
            if (!stays)
                if (HRESULT hr = context_.tree->DependencyUnlink(link.sourceId, taskId_); FAILED(hr))
                    return hr;
        }
        done_ = true;
        return S_OK;
    }

private:
    HRESULT Refuse(const WantedLink& link)
    {
        // done_ stays false, so the destructor puts the links back although the call returns S_OK.
        refused_ = link.typed->token;
        return S_OK;
    }
    void PutBack()
    {
        for (const LONG sourceId : added_)
            context_.tree->DependencyUnlink(sourceId, taskId_);
        for (const HeldLink* link : retyped_)
            link->dependency->put_Type(link->type);
    }

    SheetContext& context_;
    LONG taskId_;
    std::wstring& refused_;
    std::vector<LONG> added_;
    std::vector<const HeldLink*> retyped_;
    bool done_ = false;
};

} // namespace

PredecessorText ReadPredecessorText(SheetContext& context, const std::wstring& text)
{
    const std::vector<TypeCode> codes = TypeCodes(context);
    PredecessorText read;
    for (const std::wstring& token : Tokens(text)) {
        std::optional<TypedLink> link = ReadToken(codes, token, context.rows.Count());
        const auto same = std::find_if(read.links.begin(), read.links.end(),
                                       [&](const TypedLink& had) { return link && had.row == link->row; });
        // "3;3FF" is refused at "3FF", because the bare 3 already means finish-to-start, while
        // "3;FS3" agrees with itself and gives one link.
        if (!link || (same != read.links.end() && same->type != link->type)) {
            read.links.clear();
            read.refused = token;
            return read;
        }
        // A row typed twice with one code is linked once.
        if (same == read.links.end())
            read.links.push_back(std::move(*link));
    }
    return read;
}

HRESULT SetTaskPredecessorsFromText(SheetContext& context, const std::wstring& text, ITask* task, std::wstring& refused)
{
    const PredecessorText read = ReadPredecessorText(context, text);
    // An empty text is not a refusal: it names no links, so Apply removes every predecessor the
    // task holds. The caller's string is written only on a refusal and is not cleared here.
    if (!read.refused.empty()) {
        refused = read.refused;
        return S_OK;
    }
    LONG taskId = 0;
    std::vector<HeldLink> held;
    if (HRESULT hr = task->get_ID(&taskId); FAILED(hr))
        return hr;
    if (HRESULT hr = ReadHeldLinks(task, held); FAILED(hr))
        return hr;
    // Each entry keeps a pointer into read.links, which must not grow or move until the change is
    // over.
    std::vector<WantedLink> wanted;
    for (const TypedLink& link : read.links) {
        ITask* source = context.rows.TaskAt(link.row);
        LONG sourceId = 0;
        if (source == nullptr || FAILED(source->get_ID(&sourceId))) {
            refused = link.token;
            return S_OK;
        }
        wanted.push_back({sourceId, &link});
    }
    HRESULT hr = S_OK;
    {
        // The inner scope ends the change before the cell is written. After a refusal the
        // destructor has then restored the links, and the cell is not written from half-changed
        // ones.
        LinkChange change(context, taskId, refused);
        hr = change.Apply(held, wanted);
    }
    // Rows keep their numbers, so only this task's Depend text can have changed.
    SetDependCell(context, task);
    return hr;
}

} // namespace rux::taskscope
