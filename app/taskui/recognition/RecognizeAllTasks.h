#pragma once
// Recognises the handwriting of every task in ascending ID order: an ink name
// accepted by the user becomes the task's name, an ink note accepted becomes
// its note as plain text (the ink note itself stays). Cancel skips one ink,
// Cancel All ends the run, and so does the first answer that no recogniser is
// installed, so the user hears of it once. The caller wraps the run in one
// undo step.

#include "app/taskui/recognition/InkRecognition.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::recognition {

HRESULT RecognizeAllTasks(ITaskTree& tree, RecognitionReview& review, const NoRecognizerNotice& notice);

} // namespace rux::recognition
