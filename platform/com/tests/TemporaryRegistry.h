#pragma once
// Points the registry at a fresh folder for the life of the object and removes
// the folder afterwards; the previous setting comes back.

#include <filesystem>
#include <optional>
#include <string>

class TemporaryRegistry {
public:
    TemporaryRegistry();
    TemporaryRegistry(const TemporaryRegistry&) = delete;
    TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;
    ~TemporaryRegistry();

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> previous_;
};

// Uses the registry the build registered its libraries into, read-only.
class BuildRegistry {
public:
    BuildRegistry();
    BuildRegistry(const BuildRegistry&) = delete;
    BuildRegistry& operator=(const BuildRegistry&) = delete;
    ~BuildRegistry();

private:
    std::optional<std::string> previous_;
};

// The build's output folder, where libraries land.
std::filesystem::path BinaryFolder();

// Writes a text value under HKEY_CLASSES_ROOT (the key's default value when name is null).
void WriteClassesRootText(const std::wstring& keyPath, const wchar_t* name, const std::wstring& text);
bool ClassesRootKeyExists(const std::wstring& keyPath);
