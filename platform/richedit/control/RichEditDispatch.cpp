// The dispatch table. Names are the control's own; callers use the ids.

#include "platform/richedit/control/RichEditDispatch.h"

#include "platform/richedit/control/RichEditMembers.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

namespace rux::richedit {

namespace {

using namespace members;
namespace M = RichEditMember;

// Each row gives the id, the name, the fewest and the most parameters, and the handler.
// InsertLink, with 2 and 4, must be given two and has two optional ones; Text, with 0 and 1, can
// be read with none and put with one. CommandEnabled, CommandChecked and RunCommand each stand in
// two rows, under separate ids and names. Both lookups take the first match, so a repeated id or
// name would hide the later row.
const RichEditMemberEntry kMembers[] = {
    {M::Created, L"Created", 0, 1, Created},
    {M::Text, L"Text", 0, 1, Text},
    {M::PageInfo, L"PageInfo", 2, 2, PageInfo},
    {M::FontAt, L"FontAt", 1, 4, FontAt},
    {M::InsertText, L"InsertText", 1, 4, InsertText},
    {M::InsertRtf, L"InsertRtf", 1, 5, InsertRtf},
    {M::SetFontName, L"SetFontName", 1, 2, SetFontName},
    {M::SetFontSize, L"SetFontSize", 1, 2, SetFontSize},
    {M::SetTextColor, L"SetTextColor", 1, 2, SetTextColor},
    {M::SetBackColor, L"SetBackColor", 1, 2, SetBackColor},
    {M::InsertPicture, L"InsertPicture", 2, 5, InsertPicture},
    {M::CaretPosition, L"CaretPosition", 2, 2, CaretPosition},
    {M::AddFont, L"AddFont", 5, 9, AddFont},
    {M::Repaginate, L"Repaginate", 0, 1, Repaginate},
    {M::DataFormat, L"DataFormat", 1, 1, DataFormat},
    {M::MultipleTasks, L"MultipleTasks", 1, 1, MultipleTasks},
    {M::SetPrinter, L"SetPrinter", 1, 4, SetPrinter},
    {M::LinePosition, L"LinePosition", 2, 2, LinePosition},
    {M::Initialize, L"Initialize", 0, 2, Initialize},
    {M::SetPaper, L"SetPaper", 1, 5, SetPaper},
    {M::BeginLink, L"BeginLink", 0, 1, BeginLink},
    {M::RunCommand, L"RunCommand", 1, 1, RunCommand},
    {M::ShowPage, L"ShowPage", 1, 2, ShowPage},
    {M::LinkAtCaret, L"LinkAtCaret", 2, 3, LinkAtCaret},
    {M::CaretOffset, L"CaretOffset", 0, 0, CaretOffset},
    {M::Print, L"Print", 3, 5, Print},
    {M::HasText, L"HasText", 0, 1, HasText},
    {M::SetCaretOffset, L"SetCaretOffset", 1, 1, SetCaretOffset},
    {M::CommandEnabled, L"CommandEnabled", 1, 1, CommandEnabled},
    {M::CommandChecked, L"CommandChecked", 1, 1, CommandChecked},
    {M::InsertLink, L"InsertLink", 2, 4, InsertLink},
    {M::Zoom, L"Zoom", 2, 3, Zoom},
    {M::SelectionLength, L"SelectionLength", 1, 1, SelectionLength},
    {M::SelectionText, L"SelectionText", 2, 3, SelectionText},
    {M::ModuleEnabled, L"ModuleCommandEnabled", 1, 1, CommandEnabled},
    {M::ModuleChecked, L"ModuleCommandChecked", 1, 1, CommandChecked},
    {M::ModuleRun, L"RunModuleCommand", 1, 1, RunCommand},
    {M::ColorsAt, L"ColorsAt", 3, 3, ColorsAt},
    {M::OpenFile, L"OpenFile", 1, 1, OpenFile},
    {M::SaveFile, L"SaveFile", 1, 1, SaveFile},
    {M::PrintToFile, L"PrintToFile", 1, 1, PrintToFile},
};

bool SameName(const wchar_t* a, const wchar_t* b)
{
    // Stops at the first difference, ignoring case, or at the end of the shorter name.
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    // Equal only when both names ended together: "Text" against "TextAt" stops with a terminator
    // on one side and "A" on the other, so they differ.
    return *a == *b;
}

} // namespace

// Scans the table from the top and returns a pointer into it, which stays valid for the life of
// the program and must not be freed. An unknown id gives null, which Invoke turns into
// DISP_E_MEMBERNOTFOUND.
const RichEditMemberEntry* FindRichEditMember(DISPID id)
{
    const auto found =
        std::find_if(std::begin(kMembers), std::end(kMembers), [id](const auto& member) { return member.id == id; });
    return found != std::end(kMembers) ? found : nullptr;
}

const RichEditMemberEntry* FindRichEditMemberByName(const wchar_t* name)
{
    // SameName reads through both pointers at once, so a null name has to be stopped here.
    if (name == nullptr)
        return nullptr;
    const auto found = std::find_if(std::begin(kMembers), std::end(kMembers),
                                    [name](const auto& member) { return SameName(member.name, name); });
    return found != std::end(kMembers) ? found : nullptr;
}

// The count is written without a test, so the caller must pass a valid pointer. The returned array
// has no end marker; the count is its only bound.
const RichEditMemberEntry* RichEditMembers(std::size_t* count)
{
    *count = std::size(kMembers);
    return kMembers;
}

} // namespace rux::richedit
