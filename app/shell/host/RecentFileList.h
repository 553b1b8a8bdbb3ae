#pragma once
// The recent-file list: the latest documents first, kept in the user's
// settings. Running instances share it: every change is made to the list as it
// is stored at that moment, under a named mutex, and written at once, the whole
// list in one write, so no instance writes its older copy over what another
// added, nor sees a list half changed.

#include <cstddef>
#include <string>
#include <vector>

namespace rux::shell {

class RecentFileList {
public:
    // The list lives in values "File1".."File<capacity>" of the key below HKEY_CURRENT_USER.
    RecentFileList(std::wstring key, std::size_t capacity);

    const std::vector<std::wstring>& Files() const { return files_; }
    // Reads the stored list.
    void Load();
    // Puts the document first in the stored list (once) and keeps this list equal to it.
    void Add(const std::wstring& path);
    // Takes the document out of the stored list.
    void Remove(const std::wstring& path);

private:
    template <class Change>
    void ChangeStored(const Change& change);
    std::vector<std::wstring> ReadStored() const;
    void WriteStored(const std::vector<std::wstring>& files) const;

    std::wstring key_;
    std::size_t capacity_;
    std::vector<std::wstring> files_;
};

} // namespace rux::shell
