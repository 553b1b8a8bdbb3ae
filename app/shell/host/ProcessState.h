#pragma once
// Process-wide state of the program that several parts read: the pen-mode
// flag and the version text shown to users and automation clients.

#include "platform/com/Unknown.h"

#include <filesystem>
#include <string>

namespace rux::shell {

bool PenModeFlag();
void SetPenModeFlag(bool on);

// "ProductVersion SpecialBuild" of the program's version block, without a
// trailing blank when the build names no special build.
std::wstring ProgramVersionText();

// The folder of the program file, where its language, URL and help files lie.
std::filesystem::path ProgramFolder();

// Advises or unadvises a sink on the source's connection point for riid.
HRESULT AdviseSink(IUnknown* source, IUnknown* sink, REFIID riid, DWORD* cookie);
HRESULT UnadviseSink(IUnknown* source, REFIID riid, DWORD cookie);

} // namespace rux::shell
