// A plain XML document opened through File > Open of the running program and
// closed again.

#include "fuzz/program/ProgramUnderFuzz.h"

using rux::fuzzing::ProgramUnderFuzz;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ProgramUnderFuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProgramUnderFuzz& program = ProgramUnderFuzz::Instance();
    program.OpenAndClose(program.WriteUserFile("input.xml", {data, size}), "opening a plain XML document");
    return 0;
}
