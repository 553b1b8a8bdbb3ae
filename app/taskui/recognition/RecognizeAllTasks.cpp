/*
 * Runs through the tasks of a tree and offers the ink of each name, then of each note, for
 * recognition and review, writing back only what was accepted. Tasks without ink count as skipped,
 * so the run passes over them without asking, and the notice about a missing recogniser appears
 * only if some ink is found.
 */
#include "app/taskui/recognition/RecognizeAllTasks.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/ink/isf/InkText.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::recognition {

namespace {

std::wstring Text(const CComBSTR& text)
{
    // A null string becomes an empty one, since std::wstring must not be built from a null
    // pointer.
    return text ? std::wstring(text) : std::wstring();
}

// Whether the run goes on after this answer.
bool GoesOn(RecognitionAnswer answer)
{
    return answer == RecognitionAnswer::Accepted || answer == RecognitionAnswer::Skipped;
}

RecognitionAnswer RecognizeName(ITask& task, RecognitionReview& review, const NoRecognizerNotice& notice)
{
    VARIANT_BOOL handwritten = VARIANT_FALSE;
    CComBSTR ink;
    if (FAILED(task.get_BitmappedTask(&handwritten)) || handwritten != VARIANT_TRUE ||
        FAILED(task.get_TabletData(&ink)))
        return RecognitionAnswer::Skipped;
    std::wstring text;
    const RecognitionAnswer answer = RecognizeInk(Text(ink), text, review, notice);
    if (answer == RecognitionAnswer::Accepted) {
        // Accepting turns the name from ink into plain text: the mark and the ink are cleared
        // along with setting the name. An accepted empty text does the same and leaves an empty
        // name.
        task.put_BitmappedTask(VARIANT_FALSE);
        task.put_TabletData(CComBSTR(L""));
        task.put_Name(CComBSTR(text.c_str()));
    }
    return answer;
}

RecognitionAnswer RecognizeNote(ITask& task, RecognitionReview& review, const NoRecognizerNotice& notice)
{
    CComPtr<IAttributes> attributes;
    CComBSTR ink;
    if (FAILED(task.get_Attributes(&attributes)) || !attributes ||
        FAILED(attributes->GetAttribute(CComBSTR(L"TabletNoteData"), &ink)))
        return RecognitionAnswer::Skipped;
    const std::wstring note = Text(ink);
    // A note without ink, or with an ink without strokes, has nothing to read.
    if (note.empty() || note == ink::kEmptyInkText)
        return RecognitionAnswer::Skipped;
    std::wstring text;
    const RecognitionAnswer answer = RecognizeInk(note, text, review, notice);
    if (answer == RecognitionAnswer::Accepted)
        task.put_Notes(CComBSTR(text.c_str()));
    return answer;
}

} // namespace

HRESULT RecognizeAllTasks(ITaskTree& tree, RecognitionReview& review, const NoRecognizerNotice& notice)
{
    CComPtr<IEnumTasks> tasks;
    HRESULT hr = tree.EnumTasks(&tasks);
    // Success without an enumerator is reported as E_FAIL, so the caller never takes it for a
    // finished run.
    if (FAILED(hr) || !tasks)
        return FAILED(hr) ? hr : E_FAIL;
    LONG count = 0;
    if (FAILED(hr = tasks->get_Count(&count)))
        return hr;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        // A task that cannot be fetched is passed over and does not end the run.
        if (FAILED(tasks->Item(index, &task)) || !task)
            continue;
        // The name comes first, and an answer that ends the run there leaves the same task's note
        // unasked. Changes accepted earlier stay, and the result is still S_OK.
        if (!GoesOn(RecognizeName(*task, review, notice)) || !GoesOn(RecognizeNote(*task, review, notice)))
            break;
    }
    return S_OK;
}

} // namespace rux::recognition
