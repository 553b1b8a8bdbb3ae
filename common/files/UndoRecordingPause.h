#pragma once
// Pauses the project's undo recording while a document is read into it (a
// document file or a map): a load is no undoable step, and recording one unit per edit of a large
// document costs more than the edits. A host whose task tree offers no
// pause records as usual.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

struct IUndoRecording;

namespace rux::common {

class UndoRecordingPause {
public:
    explicit UndoRecordingPause(IDocumentData* document);
    ~UndoRecordingPause();
    UndoRecordingPause(const UndoRecordingPause&) = delete;
    UndoRecordingPause& operator=(const UndoRecordingPause&) = delete;

private:
    CComPtr<IUndoRecording> recording_;
};

} // namespace rux::common
