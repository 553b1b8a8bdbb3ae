// Long notes shown in the note editor, as the note pane shows them: put into
// the control and laid out in its editor. Each shape is one a document may
// hold: one paragraph without a break, one paragraph of words, many short
// paragraphs, and RTF nested too deep to read, shown as its text. N is the
// note's length in characters:
//
//   notes_bench --only longnotes 200000 1000000

#include "bench/notes/NotesSteps.h"
#include "bench/support/BenchTiming.h"

#include "platform/richedit/control/RichEditControl.h"
#include "platform/richedit/control/RichTextEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include <string>

using rux::richedit::RichEditControl;
using rux::richedit::RichTextEditor;

namespace {

std::wstring Repeated(const std::wstring& piece, long length)
{
    std::wstring text;
    text.reserve(std::size_t(length) + piece.size());
    while (text.size() < std::size_t(length))
        text += piece;
    text.resize(std::size_t(length));
    return text;
}

// The note put into the control and laid out in the editor, with the events
// the pane would handle before it answers again.
void Show(RichEditControl& control, RichTextEditor& editor, const std::wstring& note)
{
    control.SetNoteText(note);
    (void)editor.document()->documentLayout()->documentSize();
    QApplication::processEvents();
}

void RunLongNoteSteps(const std::vector<long>& sizes)
{
    auto control = MakeComObject<RichEditControl>();
    RichTextEditor editor(*control, nullptr);
    editor.resize(800, 600);
    editor.show();
    Show(*control, editor, L"warm");
    for (const long size : sizes) {
        const struct {
            const char* step;
            std::wstring note;
        } shapes[] = {
            {"note_one_line", Repeated(L"x", size)},
            {"note_one_line_rtf", L"{\\rtf1\\ansi " + Repeated(L"x", size - 13) + L"}"},
            {"note_words", Repeated(L"word ", size)},
            {"note_short_paragraphs", Repeated(L"a line\r\n", size)},
            {"note_too_deep_rtf", L"{\\rtf1" + Repeated(L"{", size - 6)},
        };
        for (const auto& shape : shapes) {
            TimeStep(shape.step, size, 0, [&] { Show(*control, editor, shape.note); });
            Show(*control, editor, L"");
        }
    }
}

const NotesStepGroup kLongNoteSteps("longnotes", RunLongNoteSteps);

} // namespace
