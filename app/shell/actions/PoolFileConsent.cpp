/*
 * Holds the user's agreement to updating resource pool files. While a document is read,
 * NoteDocumentPath checks the pool path it names and remembers the result; after the read,
 * ReviewOpenedDocument uses up that result and may add the path to the allowed set, which MayWrite
 * consults when saving.
 */
#include "app/shell/actions/PoolFileConsent.h"

#include "common/files/WidePath.h"
#include "common/settings/TraceLog.h"
#include "common/settings/Translator.h"
#include "platform/win/services/DialogServices.h"

#include <utility>

using rux::common::CheckPoolFile;
using rux::common::PathFromWide;
using rux::common::PoolFileKind;
using rux::common::Translator;
using rux::common::WriteLogLine;

namespace rux::shell {

namespace {

// Why the path cannot serve as the document's pool, in the user's language.
std::wstring ReasonText(PoolFileKind kind)
{
    switch (kind) {
    case PoolFileKind::Missing: return Translator::Translate(L"sPoolFileMissing");
    case PoolFileKind::NotAFile: return Translator::Translate(L"sPoolFileNotAFile");
    case PoolFileKind::TooLarge: return Translator::Translate(L"sPoolFileTooLarge");
    default: return Translator::Translate(L"sPoolFileNotAPool");
    }
}

} // namespace

bool PoolFileConsent::NoteDocumentPath(const std::wstring& path)
{
    if (path.empty()) {
        named_.reset();
        return true;
    }
    // A path already agreed to counts as a pool without a new check of the file.
    named_ = Named{path, allowed_.count(path) != 0 ? rux::common::PoolFileCheck{PoolFileKind::Pool, {}}
                                                   : CheckPoolFile(PathFromWide(path))};
    if (named_->check.kind != PoolFileKind::Pool)
        WriteLogLine(L"Resource pool of the document not read: %s", named_->check.reason.c_str());
    return named_->check.kind == PoolFileKind::Pool;
}

void PoolFileConsent::ReviewOpenedDocument(const Question& ask)
{
    // Taking the value out clears it, so a second review of the same document asks nothing.
    const std::optional<Named> named = std::exchange(named_, std::nullopt);
    if (!named || allowed_.count(named->path) != 0)
        return;
    if (!ask) {
        WriteLogLine(L"Resource pool %s left unwritten: nobody was asked", named->path.c_str());
        return;
    }
    if (named->check.kind != PoolFileKind::Pool) {
        ask(Translator::Translate(L"sPoolFileUnusable") + L"\n\n" + named->path + L"\n\n" +
                ReasonText(named->check.kind),
            MB_OK | MB_ICONWARNING);
        return;
    }
    // Only a yes is remembered. After a no the path stays out of the set, so the next document
    // that names it brings the question up again.
    const std::wstring question = Translator::Translate(L"sPoolFileUpdateQuestion") + L"\n\n" + named->path;
    if (ask(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        allowed_.insert(named->path);
}

bool PoolFileConsent::MayWrite(const std::wstring& path) const
{
    // Paths are compared as exact text, so another spelling of the same file is not covered by the
    // agreement.
    return !path.empty() && allowed_.count(path) != 0;
}

} // namespace rux::shell
