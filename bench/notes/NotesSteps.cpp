/*
 * Collects step groups in a function-local static, so registration works in any
 * static-initialization order.
 */
#include "bench/notes/NotesSteps.h"

#include <utility>

std::vector<RegisteredNotesSteps>& NotesStepGroups()
{
    static std::vector<RegisteredNotesSteps> groups;
    return groups;
}

NotesStepGroup::NotesStepGroup(const char* name, NotesStepRunner run)
{
    NotesStepGroups().push_back({name, std::move(run)});
}
