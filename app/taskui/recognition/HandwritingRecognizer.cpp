/*
 * Keeps one program-wide pointer to the recogniser in use, null at first and not owned; nested
 * scopes must end in reverse order to restore it correctly.
 */
#include "app/taskui/recognition/HandwritingRecognizer.h"

namespace rux::recognition {

namespace {

HandwritingRecognizer*& Slot()
{
    static HandwritingRecognizer* recognizer = nullptr;
    return recognizer;
}

} // namespace

HandwritingRecognizer* InstalledRecognizer()
{
    return Slot();
}

ScopedRecognizer::ScopedRecognizer(HandwritingRecognizer* recognizer) : previous_(Slot())
{
    Slot() = recognizer;
}

ScopedRecognizer::~ScopedRecognizer()
{
    Slot() = previous_;
}

} // namespace rux::recognition
