#pragma once
// The version-5 map add-in's identities: its class, ProgIDs, AppID and type
// library, the key the map program finds its add-ins under, and the names it
// uses to reach RuxGantt and the map's topic attributes.

#include "addins/skeleton/AddinRegistration.h"

namespace rux::mm5addin {

inline constexpr const wchar_t* kAddinProgId = L"RuxGanttDisplay2.Mm5GanttDisplay.AddIn.1";
inline constexpr const wchar_t* kAddinVersionIndependentProgId = L"RuxGanttDisplay2.Mm5GanttDisplay.AddIn";
// The add-in id every command of the add-in is created under.
inline constexpr const wchar_t* kAddinId = kAddinVersionIndependentProgId;
// Below HKEY_LOCAL_MACHINE: one key per add-in, named by its versioned ProgID.
inline constexpr const wchar_t* kMapAddinsKey = L"SOFTWARE\\Mindjet\\MindManager\\5\\AddIns";
// What RuxGantt is created by, and the host id it is connected with.
inline constexpr const wchar_t* kGanttProgId = L"RuxGanttDisplay2.Application";
inline constexpr const wchar_t* kHostId = L"MindManager.Application.5";
// The namespace of every custom attribute RuxGantt keeps on a map's topics.
inline constexpr const wchar_t* kProductNamespace = L"http://www.kestrelway.com/RuxGantt";
// The per-user switches of the synchronisation.
inline constexpr const wchar_t* kMapSettingsKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\MMSettings";

const rux::addin::AddinModuleIdentity& Mm5AddinIdentity();

} // namespace rux::mm5addin
