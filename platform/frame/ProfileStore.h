#pragma once
// Where the frame keeps its bar layout between runs: binary values by section
// and entry in the user's settings. ProfileStoreOf adapts the application's
// profile (anything with GetProfileBinary and WriteProfileBinary) to it.

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

namespace rux::frame {

class IProfileStore {
public:
    virtual ~IProfileStore() = default;
    // False when the value is missing.
    virtual bool ReadBinary(const std::wstring& section, const std::wstring& entry, std::vector<BYTE>& data) = 0;
    virtual bool WriteBinary(const std::wstring& section, const std::wstring& entry, const std::vector<BYTE>& data) = 0;
};

template <class Profile>
class ProfileStoreOf : public IProfileStore {
public:
    explicit ProfileStoreOf(const Profile& profile) : profile_(profile) {}
    bool ReadBinary(const std::wstring& section, const std::wstring& entry, std::vector<BYTE>& data) override
    {
        return profile_.GetProfileBinary(section.c_str(), entry.c_str(), data);
    }
    bool WriteBinary(const std::wstring& section, const std::wstring& entry, const std::vector<BYTE>& data) override
    {
        return profile_.WriteProfileBinary(section.c_str(), entry.c_str(), data);
    }

private:
    const Profile& profile_;
};

} // namespace rux::frame
