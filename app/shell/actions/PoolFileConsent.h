#pragma once
// Which resource-pool files saves may write. A pool path read from a document
// is data: the file it names is read only when it is a pool file, and written
// only once the user agreed, when the document was opened, that this program
// updates it. A path that names no pool file stays in the document as text
// and is reported once. The paths the user agreed to hold for the session.

#include "common/files/PoolFileCheck.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace rux::shell {

class PoolFileConsent {
public:
    // Shows a message box with the text and the box type; returns the answer.
    using Question = std::function<int(const std::wstring& text, unsigned int type)>;

    // A new document is being read: forgets what the previous one named.
    void BeginDocument() { named_.reset(); }
    // The document being read names its pool; true when the path is empty or
    // names a pool file that may be read.
    bool NoteDocumentPath(const std::wstring& path);
    // Once the document is read: asks whether saves may update the pool file
    // it names, or says that the path names no pool file. Without a question
    // (an open that shows nothing) the file is left unwritten and a trace line says why.
    void ReviewOpenedDocument(const Question& ask);
    // Whether a save may write the pool file of that path.
    bool MayWrite(const std::wstring& path) const;

private:
    struct Named {
        std::wstring path;
        rux::common::PoolFileCheck check;
    };
    std::optional<Named> named_;
    std::set<std::wstring> allowed_;
};

} // namespace rux::shell
