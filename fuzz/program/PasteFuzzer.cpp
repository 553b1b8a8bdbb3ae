// A block of tasks on the clipboard, as another program instance may have put
// it there, pasted by Edit > Paste of the running program into an empty
// project; what pasted is undone and redone as the user may, then cleared.

#include "fuzz/program/ProgramUnderFuzz.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "platform/clipboard/ClipboardBytes.h"

#include <cstdio>
#include <cstdlib>

using rux::fuzzing::ProgramUnderFuzz;
using rux::shell::kEditPaste;
using rux::shell::kEditRedo;
using rux::shell::kEditUndo;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ProgramUnderFuzz::Start(argc, argv).EmptyProject();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProgramUnderFuzz& program = ProgramUnderFuzz::Instance();
    if (!rux::clipboard::PutBytes(nullptr, program.Central().TaskClipboardFormat(), {data, size}))
        return 0;
    program.BeginInput();
    if (!program.Execute(kEditPaste)) {
        std::fprintf(stderr, "Edit > Paste is disabled with tasks on the clipboard\n");
        std::abort();
    }
    LONG steps = 0;
    program.Chart()->get_CountUndoActions(&steps);
    if (steps > 0) {
        program.Execute(kEditUndo);
        program.Execute(kEditRedo);
    }
    program.EmptyProject();
    program.EndInput("pasting tasks");
    return 0;
}
