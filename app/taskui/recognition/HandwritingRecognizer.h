#pragma once
// Turns handwriting into text. The desktop offers no recogniser for
// handwritten Latin script, so none is installed here and every caller takes
// the "no recogniser" path; tests put a recogniser of their own in its place.

#include <optional>
#include <string>

namespace rux::recognition {

class HandwritingRecognizer {
public:
    virtual ~HandwritingRecognizer() = default;
    // The best reading of the ink (its stored Base64 text); nothing when the
    // recogniser found no text in it.
    virtual std::optional<std::wstring> Recognize(const std::wstring& inkText) = 0;
};

// The recogniser in use; null when none is installed, which is the normal case.
HandwritingRecognizer* InstalledRecognizer();

// Puts a recogniser in place for the object's lifetime and the previous one back after.
class ScopedRecognizer {
public:
    explicit ScopedRecognizer(HandwritingRecognizer* recognizer);
    ~ScopedRecognizer();
    ScopedRecognizer(const ScopedRecognizer&) = delete;
    ScopedRecognizer& operator=(const ScopedRecognizer&) = delete;

private:
    HandwritingRecognizer* previous_;
};

} // namespace rux::recognition
