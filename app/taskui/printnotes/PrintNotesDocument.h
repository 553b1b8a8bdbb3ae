#pragma once
// The printed task notes as one continuous rich-text document: the document's
// name as title, then every task in tree order, numbered 1, 2, 3... parents
// before their subtasks whatever their depth. A task prints its number and
// name (or the picture of its handwritten name), its note when the note holds
// more than 15 characters, a blank line, and the picture of its handwritten
// note. The program adds no page breaks, headers or footers.

#include "app/taskui/printnotes/PrintNotesFonts.h"

#include "platform/ink/isf/InkStroke.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rux::printnotes {

// What the document takes from the ink and rich-text layers.
struct NoteReaders {
    // Reads stored ink text into strokes; false for ink that cannot be read.
    std::function<bool(std::wstring_view inkText, std::vector<ink::InkStroke>* strokes)> decodeInk;
    // Inserts a note's rich text (or plain text) at the cursor; false when it was refused.
    std::function<bool(std::string_view note, QTextCursor& cursor)> insertNote;
};

class PrintNotesDocument {
public:
    PrintNotesDocument(NoteReaders readers, PrintNotesFonts fonts);
    ~PrintNotesDocument();
    PrintNotesDocument(const PrintNotesDocument&) = delete;
    PrintNotesDocument& operator=(const PrintNotesDocument&) = delete;

    // Writes the title and the tasks of the document; the first failing model
    // call ends the writing and is returned, what was written stays.
    HRESULT Build(IDocumentData& document);
    // The same from the task tree, under the title (none when empty).
    HRESULT Build(ITaskTree& tree, const std::wstring& title);

    QTextDocument& Text() { return *text_; }
    // Pictures put in the document, in order, for tests and the log.
    int PictureCount() const { return pictures_; }

private:
    void WriteTitle(const std::wstring& title);
    HRESULT WriteTasks(ITasks& tasks, int& counter);
    HRESULT WriteTask(ITask& task, int number);
    void InsertText(const std::wstring& text);
    void InsertNote(const std::wstring& note);
    void InsertInkPicture(const std::wstring& inkText);

    NoteReaders readers_;
    PrintNotesFonts fonts_;
    std::unique_ptr<QTextDocument> text_;
    QTextCursor cursor_;
    QTextCharFormat current_;
    int pictures_ = 0;
};

} // namespace rux::printnotes
