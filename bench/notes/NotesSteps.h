#pragma once
// The groups of steps notes_bench runs. Each group is a function taking the
// sizes given on the command line; a file registers its group with a static
// NotesStepGroup, so groups live in files of their own.

#include <functional>
#include <string>
#include <vector>

using NotesStepRunner = std::function<void(const std::vector<long>& sizes)>;

struct NotesStepGroup {
    NotesStepGroup(const char* name, NotesStepRunner run);
};

struct RegisteredNotesSteps {
    std::string name;
    NotesStepRunner run;
};

// Every registered group, in registration order.
std::vector<RegisteredNotesSteps>& NotesStepGroups();
