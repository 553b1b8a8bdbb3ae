#pragma once
// Process-wide state of the program that several parts read: the pen-mode
// flag, the version text shown to users and automation clients, and the
// central object's document site.

#include "platform/com/interfaces/Unknown.h"

#include <filesystem>
#include <string>

namespace rux::shell {

class DocumentSite;

bool PenModeFlag();
void SetPenModeFlag(bool on);

// The document site of this process's central object; null while there is
// none. The central object sets it while it lives.
DocumentSite* CurrentDocumentSite();
void SetCurrentDocumentSite(DocumentSite* site);

// "ProductVersion SpecialBuild" of the program's version block, without a
// trailing blank when the build names no special build.
std::wstring ProgramVersionText();

// The folder of the program file, where its language, URL and help files lie.
std::filesystem::path ProgramFolder();

// Advises or unadvises a sink on the source's connection point for riid.
HRESULT AdviseSink(IUnknown* source, IUnknown* sink, REFIID riid, DWORD* cookie);
HRESULT UnadviseSink(IUnknown* source, REFIID riid, DWORD cookie);

} // namespace rux::shell
