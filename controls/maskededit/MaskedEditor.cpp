/*
 * Holds the text of a masked field and edits it without any user interface. SetValidChars turns
 * the mask into positions, each a fixed literal or a set of allowed characters, and SetText then
 * fills shown_ with one character per position. That order matters, because the editing methods
 * use the same index for both. Typing and keys change shown_ in place: nothing shifts, and an
 * erased input turns back into the prompt character. The caret moves between input positions, or
 * to one past the last.
 */
#include "controls/maskededit/MaskedEditor.h"

#include <algorithm>

namespace rux::maskededit {

bool MaskedEditor::IsMaskBalanced(const std::wstring& mask)
{
    int depth = 0;
    for (wchar_t c : mask) {
        if (c == L'[')
            ++depth;
        else if (c == L']')
            --depth;
        // Sets cannot be nested and cannot close before they open: "[a[b]]" fails with depth 2 and
        // "a]" with depth -1. A backslash does not exempt a bracket, which agrees with
        // SetValidChars.
        if (depth < 0 || depth > 1)
            return false;
    }
    return depth == 0;
}

// For example "[0-9]/[A\-C]" gives three positions: the ten digits, the literal slash, and a set
// of A, hyphen and C.
bool MaskedEditor::SetValidChars(const std::wstring& mask)
{
    positions_.clear();
    bool inSet = false;
    bool escape = false;
    bool range = false;
    wchar_t rangeStart = 0;
    std::wstring set;
    auto add = [&](wchar_t c) {
        if (!range) {
            set += c;
            return;
        }
        range = false;
        // The break at the end character stops the loop before the counter could overflow when the
        // range ends at the largest wchar_t.
        for (wchar_t member = rangeStart; member <= c && member >= rangeStart; ++member) {
            set += member;
            if (member == c)
                break;
        }
    };
    for (wchar_t c : mask) {
        if (!inSet) {
            if (c == L'[') {
                inSet = true;
                set.clear();
            } else {
                // Outside brackets each character is a literal, the backslash and the hyphen
                // included.
                positions_.push_back({std::wstring(1, c), true});
            }
        } else if (escape && (c == L'-' || c == L'\\')) {
            // Just the hyphen and the backslash can be escaped. Before another character the
            // backslash is dropped, so "\d" adds d.
            escape = false;
            add(c);
        } else if (c == L'\\') {
            escape = true;
        } else if (c == L']') {
            escape = range = false;
            positions_.push_back({set, false});
            set.clear();
            inSet = false;
        } else if (c == L'-') {
            escape = false;
            // A range needs a start, so "[-a]" is refused. A hyphen meant as a member is written
            // "\-".
            if (set.empty()) {
                positions_.clear();
                return false;
            }
            // The start is taken out of the set because add puts it back as the first member of
            // the range. For "0-9" the set goes from "0" to empty and then to the ten digits.
            rangeStart = set.back();
            set.pop_back();
            range = true;
        } else {
            escape = false;
            add(c);
        }
        if (positions_.size() > MaxPositions) {
            positions_.clear();
            return false;
        }
    }
    // Text kept from a longer mask is cut, so that no shown character is left without a position.
    shown_.resize(std::min(shown_.size(), positions_.size()));
    return true;
}

bool MaskedEditor::SetPromptChar(const std::wstring& prompt)
{
    if (prompt.size() != 1)
        return false;
    prompt_ = prompt;
    return true;
}

void MaskedEditor::SetText(const std::wstring& text)
{
    std::wstring shown;
    size_t j = 0;
    for (const MaskPosition& position : positions_) {
        if (position.literal) {
            shown += position.chars;
        } else if (j < text.size()) {
            // A refused character still uses up its position. With "_" as the prompt and the mask
            // "[0-9][0-9]/[0-9]", the text "1x3" shows as "1_/3". Surplus text is ignored.
            const wchar_t c = text[j++];
            shown += position.chars.find(c) != std::wstring::npos ? c : PromptCharacter();
        } else {
            shown += PromptCharacter();
        }
    }
    shown_ = shown;
}

std::wstring MaskedEditor::GetText() const
{
    std::wstring value;
    for (size_t i = 0; i < positions_.size(); ++i) {
        if (positions_[i].literal)
            continue;
        // A position that shows nothing yet counts as a prompt in the value, whereas a prompt that
        // is shown is left out: "1_/3" reads as "13".
        if (shown_.size() < i + 1)
            value += prompt_;
        else if (!(prompt_.size() == 1 && shown_[i] == prompt_[0]))
            value += shown_[i];
    }
    return value;
}

bool MaskedEditor::IsInput(int index) const
{
    return index >= 0 && index < int(positions_.size()) && !positions_[size_t(index)].literal;
}

int MaskedEditor::FirstInput() const
{
    return NextInput(-1);
}

int MaskedEditor::LastInput() const
{
    return PreviousInput(int(positions_.size()));
}

int MaskedEditor::NextInput(int after) const
{
    // The search starts after the given index, so -1 finds the first input. The result is -1 when
    // no input follows.
    for (int i = std::max(after + 1, 0); i < int(positions_.size()); ++i)
        if (IsInput(i))
            return i;
    return -1;
}

int MaskedEditor::PreviousInput(int before) const
{
    for (int i = std::min(before, int(positions_.size())) - 1; i >= 0; --i)
        if (IsInput(i))
            return i;
    return -1;
}

int MaskedEditor::FirstInputFrom(int index) const
{
    return NextInput(index - 1);
}

void MaskedEditor::MoveCaret(int index)
{
    // The caret may be -1 in a mask without inputs, but the selection must stay a usable index and
    // collapses at 0.
    caret_ = index;
    selStart_ = selEnd_ = std::max(index, 0);
}

void MaskedEditor::PlaceCaretAtStart()
{
    MoveCaret(FirstInput());
}

void MaskedEditor::ResetSelection()
{
    const int end = std::min(selEnd_, int(shown_.size()));
    for (int i = selStart_; i < end; ++i) {
        const MaskPosition& position = positions_[size_t(i)];
        // Literals inside the selection are written back, not blanked, so the fixed parts of the
        // mask survive a deletion.
        shown_[size_t(i)] = position.literal ? position.chars.front() : PromptCharacter();
    }
    MoveCaret(FirstInputFrom(selStart_));
}

EditOutcome MaskedEditor::Character(wchar_t character)
{
    if (character == Backspace) {
        // Backspace steps over literals to the nearest input before the caret and blanks it. The
        // characters after it stay where they are.
        const int previous = PreviousInput(caret_);
        if (previous < 0)
            return EditOutcome::None;
        shown_[size_t(previous)] = PromptCharacter();
        MoveCaret(previous);
        return EditOutcome::None;
    }
    if (character == TabCharacter)
        return EditOutcome::None;
    // Control characters are commands, not typing: Ctrl+C copies and leaves the
    // content as it is, the others change nothing.
    if (character < 0x20)
        return character == CopyCharacter && selEnd_ > selStart_ ? EditOutcome::Copy : EditOutcome::None;
    // The selection is cleared before the character is tested, because clearing moves the caret to
    // the position whose set applies. A refused character therefore still erases the selection.
    if (selEnd_ > selStart_)
        ResetSelection();
    if (!IsInput(caret_) || positions_[size_t(caret_)].chars.find(character) == std::wstring::npos)
        return EditOutcome::None;
    shown_[size_t(caret_)] = character;
    const int next = NextInput(caret_);
    // After the last input the caret rests one past it, where IsInput fails, so further typing is
    // ignored. With two digit positions the caret goes 0, 1, 2.
    MoveCaret(next >= 0 ? next : caret_ + 1);
    return EditOutcome::None;
}

EditOutcome MaskedEditor::KeyDown(EditKey key)
{
    // This is 0 when the mask has no input, since LastInput then gives -1.
    const int pastLast = LastInput() + 1;
    switch (key) {
    case EditKey::Tab: return shift_ ? EditOutcome::FocusPrevious : EditOutcome::FocusNext;
    case EditKey::Shift: shift_ = true; break;
    case EditKey::Left:
        if (const int previous = PreviousInput(caret_); previous >= 0)
            MoveCaret(previous);
        break;
    case EditKey::Right: {
        const int next = NextInput(caret_);
        MoveCaret(next >= 0 ? next : pastLast);
        break;
    }
    case EditKey::Home:
        if (shift_)
            Select(0, std::max(caret_, 0));
        else
            MoveCaret(FirstInput());
        break;
    case EditKey::End:
        if (shift_)
            Select(std::max(caret_, 0), pastLast);
        else
            MoveCaret(pastLast);
        break;
    case EditKey::Delete:
        if (selEnd_ > selStart_) {
            ResetSelection();
        } else if (caret_ >= 0 && caret_ < pastLast && IsInput(caret_)) {
            shown_[size_t(caret_)] = PromptCharacter();
            const int next = NextInput(caret_);
            // Delete moves on after blanking, so repeated presses clear the inputs one after
            // another.
            MoveCaret(next >= 0 ? next : caret_ + 1);
        }
        break;
    }
    return EditOutcome::None;
}

void MaskedEditor::ClickAt(int index)
{
    // A click on a literal goes to the next input: in "[0-9]/[0-9]" index 1 becomes 2. A click
    // beyond the last input lands one past it, at 3.
    const int input = FirstInputFrom(std::clamp(index, 0, int(positions_.size())));
    MoveCaret(input >= 0 ? input : LastInput() + 1);
}

void MaskedEditor::SelectAll()
{
    Select(0, int(shown_.size()));
}

void MaskedEditor::Select(int start, int end)
{
    // The ends may come in either order and are limited to the shown text, so a selection cannot
    // reach past it.
    selStart_ = std::clamp(std::min(start, end), 0, int(shown_.size()));
    selEnd_ = std::clamp(std::max(start, end), 0, int(shown_.size()));
}

} // namespace rux::maskededit
