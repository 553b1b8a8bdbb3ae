#include "platform/win/windows/OpenEdits.h"

#include <algorithm>
#include <vector>

namespace rux::win {

namespace {

std::vector<const OpenEdit*>& Registered()
{
    static std::vector<const OpenEdit*> edits;
    return edits;
}

bool IsRegistered(const OpenEdit* edit)
{
    const auto& edits = Registered();
    return std::find(edits.begin(), edits.end(), edit) != edits.end();
}

} // namespace

OpenEdit::OpenEdit(std::function<bool()> end) : end_(std::move(end))
{
    Registered().push_back(this);
}

OpenEdit::~OpenEdit()
{
    auto& edits = Registered();
    edits.erase(std::remove(edits.begin(), edits.end(), this), edits.end());
}

bool EndOpenEdits()
{
    // Ending one edit may close others or open new ones (a write-back that
    // moves the active cell): work on a copy, skip what has gone meanwhile,
    // and go round again while new edits appear, up to a bound.
    bool allEnded = true;
    std::vector<const OpenEdit*> tried;
    for (int round = 0; round < 4; ++round) {
        std::vector<const OpenEdit*> pending;
        for (auto it = Registered().rbegin(); it != Registered().rend(); ++it)
            if (std::find(tried.begin(), tried.end(), *it) == tried.end())
                pending.push_back(*it);
        if (pending.empty())
            break;
        for (const OpenEdit* edit : pending) {
            tried.push_back(edit);
            if (IsRegistered(edit) && !edit->End())
                allEnded = false;
        }
    }
    return allEnded;
}

bool AnyOpenEdit()
{
    return !Registered().empty();
}

} // namespace rux::win
