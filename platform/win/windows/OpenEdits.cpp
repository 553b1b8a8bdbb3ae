#include "platform/win/windows/OpenEdits.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rux::win {

namespace {

std::vector<const OpenEdit*>& Registered()
{
    static std::vector<const OpenEdit*> edits;
    return edits;
}

bool IsRegistered(const OpenEdit* edit, unsigned long long serial)
{
    const auto& edits = Registered();
    return std::find(edits.begin(), edits.end(), edit) != edits.end() && edit->Serial() == serial;
}

} // namespace

OpenEdit::OpenEdit(std::function<bool()> end) : end_(std::move(end))
{
    static unsigned long long made = 0;
    serial_ = ++made;
    Registered().push_back(this);
}

bool OpenEdit::End() const
{
    // A copy runs: ending the edit may destroy this registration and its function.
    const std::function<bool()> end = end_;
    return end ? end() : true;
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
    // Registrations are told apart by serial: one made after another has gone may take its address.
    std::vector<unsigned long long> tried;
    for (int round = 0; round < 4; ++round) {
        std::vector<std::pair<const OpenEdit*, unsigned long long>> pending;
        for (auto it = Registered().rbegin(); it != Registered().rend(); ++it)
            if (std::find(tried.begin(), tried.end(), (*it)->Serial()) == tried.end())
                pending.emplace_back(*it, (*it)->Serial());
        if (pending.empty())
            break;
        for (const auto& [edit, serial] : pending) {
            tried.push_back(serial);
            if (IsRegistered(edit, serial) && !edit->End())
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
