// A project template loaded through the chart control of the running program,
// next to a task already there. The first byte chooses: bit 0, below the
// selected task or not; bit 1, the rest is the bytes of "Document.xml" in a
// package of our own writing (set) or the template file as it is (clear).

#include "fuzz/program/ProgramUnderFuzz.h"

#include "platform/oleaut/text/ComBstr.h"

using rux::fuzzing::ProgramUnderFuzz;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ProgramUnderFuzz::Start(argc, argv).EmptyProject();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    ProgramUnderFuzz& program = ProgramUnderFuzz::Instance();
    const auto file = program.WriteUserFile("input.gtp", {data + 1, size - 1}, (data[0] & 2) != 0);
    CComPtr<ITask> existing;
    program.Tasks().AddTask(0, -1, CComBSTR(L"Existing"), &existing);
    program.BeginInput();
    constexpr DATE kStart = 46076; // a Monday
    program.Chart()->LoadTemplate(CComBSTR(file.wstring().c_str()), kStart,
                                  (data[0] & 1) != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    existing.Release();
    program.EmptyProject();
    program.EndInput("loading a template");
    return 0;
}
