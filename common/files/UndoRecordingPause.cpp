/*
 * Ties a pause of undo recording to an object's lifetime: a pointer kept by the constructor means
 * the pause succeeded, so the destructor resumes only what was paused.
 */
#include "common/files/UndoRecordingPause.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

namespace rux::common {

UndoRecordingPause::UndoRecordingPause(IDocumentData* document)
{
    CComPtr<ITaskTree> tree;
    // The order matters: each test uses the pointer obtained by the one before.
    if (document == nullptr || FAILED(document->get_TaskTree(&tree)) || !tree ||
        FAILED(tree->QueryInterface(IUndoRecording::iid, reinterpret_cast<void**>(&recording_))) || !recording_ ||
        FAILED(recording_->PauseRecording()))
        recording_.Release();
}

UndoRecordingPause::~UndoRecordingPause()
{
    if (recording_)
        recording_->ResumeRecording();
}

} // namespace rux::common
