/*
 * Walks the task tree depth first and appends each task's text, note and ink pictures to one text
 * document through a single cursor. The title is written first, then the recursion carries one
 * counter by reference, so numbers run on across levels. Model calls report through HRESULT, and
 * the first failure unwinds the recursion; a note or ink the readers refuse does not stop it.
 */
#include "app/taskui/printnotes/PrintNotesDocument.h"

#include "app/taskui/printnotes/InkPicture.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QString>
#include <QTextImageFormat>
#include <QUrl>

namespace rux::printnotes {

namespace {

// Notes of this many characters or fewer carry no text worth printing ("{\rtf\ansi}" and the like).
constexpr std::size_t kShortestPrintedNote = 15;

// A null string gives an empty one. The length is passed on, so embedded null characters are kept.
std::wstring Wide(const CComBSTR& text)
{
    return text ? std::wstring(text, text.Length()) : std::wstring();
}

} // namespace

// The cursor is built on the text document, so that member must stay declared before the cursor.
PrintNotesDocument::PrintNotesDocument(NoteReaders readers, PrintNotesFonts fonts)
    : readers_(std::move(readers)), fonts_(std::move(fonts)), text_(std::make_unique<QTextDocument>()),
      cursor_(text_.get())
{
    text_->setUndoRedoEnabled(false);
}

PrintNotesDocument::~PrintNotesDocument() = default;

HRESULT PrintNotesDocument::Build(IDocumentData& document)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IDocumentProperties> properties;
    CComBSTR name;
    HRESULT hr = document.get_TaskTree(&tree);
    // A call that succeeds but hands back no object is turned into E_FAIL.
    if (FAILED(hr) || !tree || FAILED(hr = document.get_Properties(&properties)) || !properties ||
        FAILED(hr = properties->get_Name(&name)))
        return FAILED(hr) ? hr : E_FAIL;
    return Build(*tree, Wide(name));
}

HRESULT PrintNotesDocument::Build(ITaskTree& tree, const std::wstring& title)
{
    CComPtr<ITasks> roots;
    HRESULT hr = tree.get_RootTasks(&roots);
    if (FAILED(hr) || !roots)
        return FAILED(hr) ? hr : E_FAIL;
    WriteTitle(title);
    int counter = 0;
    return WriteTasks(*roots, counter);
}

void PrintNotesDocument::WriteTitle(const std::wstring& title)
{
    current_ = fonts_.title;
    if (!title.empty())
        InsertText(title + L"\n");
}

HRESULT PrintNotesDocument::WriteTasks(ITasks& tasks, int& counter)
{
    LONG count = 0;
    HRESULT hr = tasks.get_Count(&count);
    for (LONG index = 0; SUCCEEDED(hr) && index < count; ++index) {
        CComPtr<ITask> task;
        CComPtr<ITasks> subtasks;
        if (FAILED(hr = tasks.Item(index, &task)) || !task)
            return FAILED(hr) ? hr : E_FAIL;
        // Numbered before its subtasks: a root with two subtasks takes 1, 2 and 3, and the next
        // root 4.
        if (FAILED(hr = WriteTask(*task, ++counter)) || FAILED(hr = task->get_Subtasks(&subtasks)))
            return hr;
        if (subtasks)
            hr = WriteTasks(*subtasks, counter);
    }
    return hr;
}

HRESULT PrintNotesDocument::WriteTask(ITask& task, int number)
{
    current_ = fonts_.task;
    const std::wstring heading = std::to_wstring(number) + L".";
    VARIANT_BOOL handwritten = VARIANT_FALSE;
    CComBSTR name, ink, notes, noteInk;
    CComPtr<IAttributes> attributes;
    // Everything is read before anything is inserted, so a failing call leaves no half-written
    // task.
    HRESULT hr = task.get_BitmappedTask(&handwritten);
    if (SUCCEEDED(hr))
        hr = handwritten == VARIANT_TRUE ? task.get_TabletData(&ink) : task.get_Name(&name);
    if (FAILED(hr) || FAILED(hr = task.get_Notes(&notes)) || FAILED(hr = task.get_Attributes(&attributes)))
        return hr;
    if (attributes && FAILED(hr = attributes->GetAttribute(CComBSTR(L"TabletNoteData"), &noteInk)))
        return hr;
    if (handwritten == VARIANT_TRUE) {
        InsertText(heading + L" ");
        InsertInkPicture(Wide(ink));
    } else {
        InsertText(heading + L" " + Wide(name) + L"\n");
    }
    if (notes.Length() > kShortestPrintedNote)
        InsertNote(Wide(notes));
    current_ = fonts_.task;
    InsertText(L"\n");
    if (noteInk.Length() > 0)
        InsertInkPicture(Wide(noteInk));
    return S_OK;
}

void PrintNotesDocument::InsertText(const std::wstring& text)
{
    // The format is given explicitly, so formatting left at the cursor by an inserted note does
    // not carry over into this text.
    cursor_.insertText(QString::fromStdWString(text), current_);
}

void PrintNotesDocument::InsertNote(const std::wstring& note)
{
    // The reader takes bytes, so the note is handed over as UTF-8; with no reader, or one that
    // refuses, the note goes in as it stands.
    const std::string bytes = QString::fromStdWString(note).toStdString();
    if (!readers_.insertNote || !readers_.insertNote(bytes, cursor_))
        InsertText(note);
    cursor_.movePosition(QTextCursor::End);
}

void PrintNotesDocument::InsertInkPicture(const std::wstring& inkText)
{
    // An ink that cannot be read is left out; the rest still prints.
    std::vector<ink::InkStroke> strokes;
    if (!readers_.decodeInk || !readers_.decodeInk(inkText, &strokes))
        return;
    const QImage picture = RenderInkPicture(strokes);
    // The counter makes each name unique; the image format must carry the same name as the
    // resource for the document to find the picture.
    const QString name = QStringLiteral("ink:%1").arg(++pictures_);
    text_->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(picture.width());
    image.setHeight(picture.height());
    cursor_.insertImage(image);
    InsertText(L"\n");
}

} // namespace rux::printnotes
