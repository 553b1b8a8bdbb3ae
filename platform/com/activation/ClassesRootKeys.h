#pragma once
// Reading and writing the text values of class registration keys under
// HKEY_CLASSES_ROOT. Paths are relative to the root, parts joined by "\".

#include "platform/base/HResult.h"
#include "platform/com/interfaces/Guid.h"

#include <optional>
#include <string>

namespace ClassesRootKeys {

// "CLSID\{clsid}", optionally followed by "\" and a subkey.
std::wstring ClassKeyPath(REFCLSID clsid, const std::wstring& subKey = {});

// The text of a value (the key's default value when name is null); nothing when
// the key or the value is missing or the value is not text.
std::optional<std::wstring> ReadText(const std::wstring& keyPath, const wchar_t* name = nullptr);

bool KeyExists(const std::wstring& keyPath);

// Creates the key as needed. Result codes are the registry's.
LONG WriteText(const std::wstring& keyPath, const wchar_t* name, const std::wstring& text);

// Removes the key with everything below it; a missing key is not an error.
LONG DeleteTree(const std::wstring& keyPath);

// Registration steps that stop at the first failure and keep its result.
class Steps {
public:
    void Text(const std::wstring& key, const wchar_t* name, const std::wstring& text);
    void EmptyKey(const std::wstring& key);
    void Delete(const std::wstring& key);
    HRESULT Result() const;

private:
    LONG result_ = 0;
};

} // namespace ClassesRootKeys
