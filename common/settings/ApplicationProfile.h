#pragma once
// The main program's application profile: values by section and entry below
// HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>,
// the place of the recent-file list, the bar layout and window splits.
// Reads never create keys; a missing or mistyped entry gives the default.

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

namespace rux::common {

class ApplicationProfile {
public:
    ApplicationProfile(std::wstring registryKey, std::wstring applicationName);

    UINT GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue) const;
    BOOL WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value) const;

    std::wstring GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = L"") const;
    // A null entry deletes the whole section; a null value deletes the entry.
    BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value) const;

    BOOL GetProfileBinary(LPCWSTR section, LPCWSTR entry, std::vector<BYTE>& data) const;
    BOOL WriteProfileBinary(LPCWSTR section, LPCWSTR entry, const std::vector<BYTE>& data) const;

    // "Software\<registry key>\<application name>", below HKEY_CURRENT_USER.
    const std::wstring& ApplicationKey() const { return applicationKey_; }

private:
    std::wstring SectionKey(LPCWSTR section) const;
    BOOL Query(LPCWSTR section, LPCWSTR entry, DWORD wantedType, std::vector<BYTE>& data) const;
    BOOL Write(LPCWSTR section, LPCWSTR entry, DWORD type, const BYTE* data, DWORD byteCount) const;

    std::wstring applicationKey_;
};

} // namespace rux::common
