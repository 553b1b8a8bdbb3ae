#pragma once
// What a masked edit box shows and how it answers typing: the mask is a row of
// positions, each a fixed literal or an input position that takes only the
// characters of its set; empty input positions show the prompt. The editor
// keeps the shown text, the caret (a position index, -1 for none) and the
// selection, and is driven by characters and keys as the box receives them.

#include <string>
#include <vector>

namespace rux::maskededit {

struct MaskPosition {
    std::wstring chars; // the set of an input position, or a literal's text
    bool literal = false;
};

// Keys the editor answers, apart from typed characters.
enum class EditKey { Tab, Shift, Left, Right, Home, End, Delete };

// What the box does after a key or character beyond showing the editor's state.
enum class EditOutcome { None, FocusNext, FocusPrevious, Copy };

class MaskedEditor {
public:
    // The position table holds this many; longer masks are refused.
    static constexpr size_t MaxPositions = 256;
    static constexpr wchar_t Backspace = 0x08;
    static constexpr wchar_t TabCharacter = 0x09;
    static constexpr wchar_t CopyCharacter = 0x03; // Ctrl+C

    // Brackets balance and do not nest; an empty mask is balanced.
    static bool IsMaskBalanced(const std::wstring& mask);

    // Parses the mask into positions; false for a set that starts with '-' or a
    // mask of more positions than the table holds (the old positions are gone).
    bool SetValidChars(const std::wstring& mask);
    // Takes a text of exactly one character as the prompt.
    bool SetPromptChar(const std::wstring& prompt);
    // Shows a value through the mask: input positions take the value's
    // characters in turn when their set holds them, the prompt otherwise.
    void SetText(const std::wstring& text);
    // The typed characters without literals and prompts.
    std::wstring GetText() const;

    // The box's own initialisation: caret on the first input position, nothing selected.
    void PlaceCaretAtStart();

    // A character typed (WM_CHAR), Backspace and control characters included.
    EditOutcome Character(wchar_t character);
    EditOutcome KeyDown(EditKey key);
    void ShiftReleased() { shift_ = false; }
    void SetShift(bool down) { shift_ = down; }
    bool Shift() const { return shift_; }
    // A click put the box's caret at a character; the caret goes to the input
    // position there or the next one, so that it never rests on a literal.
    void ClickAt(int index);
    void SelectAll();
    void Select(int start, int end);

    const std::wstring& Shown() const { return shown_; }
    int Caret() const { return caret_; }
    int SelectionStart() const { return selStart_; }
    int SelectionEnd() const { return selEnd_; }
    const std::vector<MaskPosition>& Positions() const { return positions_; }
    wchar_t PromptCharacter() const { return prompt_.empty() ? L'_' : prompt_[0]; }

private:
    bool IsInput(int index) const;
    int FirstInput() const;
    int LastInput() const;
    int NextInput(int after) const; // the first input position after index, -1 for none
    int PreviousInput(int before) const;
    int FirstInputFrom(int index) const;
    void ResetSelection();
    void MoveCaret(int index);

    std::wstring prompt_ = L"_";
    std::vector<MaskPosition> positions_;
    std::wstring shown_;
    int caret_ = -1;
    int selStart_ = 0;
    int selEnd_ = 0;
    bool shift_ = false;
};

} // namespace rux::maskededit
