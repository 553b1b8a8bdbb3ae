// A document package opened through File > Open of the running program and
// closed again. The first byte chooses what the rest is: odd, the bytes of
// "Document.xml" in a package of our own writing, so the mutations reach the
// document rather than the archive; even, the package file as it is.

#include "fuzz/program/ProgramUnderFuzz.h"

using rux::fuzzing::ProgramUnderFuzz;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ProgramUnderFuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    ProgramUnderFuzz& program = ProgramUnderFuzz::Instance();
    const auto file = program.WriteUserFile("input.rux3", {data + 1, size - 1}, (data[0] & 1) != 0);
    program.OpenAndClose(file, "opening a package");
    return 0;
}
