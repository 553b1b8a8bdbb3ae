/*
 * Reads, writes and deletes text values under HKEY_CLASSES_ROOT. A function that opens a key
 * closes it before returning, so no handle outlives a call. ReadText folds its failures into an
 * empty optional, while WriteText and DeleteTree return the registry's code; Steps chains those
 * two and turns the first failure into an HRESULT. ClassKeyPath builds the paths below CLSID, and
 * callers join the others themselves.
 */
#include "platform/com/activation/ClassesRootKeys.h"

#include "platform/registry/Registry.h"

#include <algorithm>
#include <vector>

namespace ClassesRootKeys {

namespace {

// Closes the key when leaving the scope.
class OpenKey {
public:
    OpenKey() = default;
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey()
    {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

bool IsText(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

std::optional<std::wstring> TextFromBytes(const std::vector<BYTE>& bytes, DWORD byteCount)
{
    // The division drops a trailing partial character. For ab stored with its terminator, three
    // characters are copied and the cut at index 2 leaves two.
    std::wstring text(byteCount / sizeof(wchar_t), L'\0');
    std::copy_n(bytes.data(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
    // The stored terminator (and anything a sloppy writer put after it) is not part of the text.
    if (std::size_t end = text.find(L'\0'); end != std::wstring::npos)
        text.resize(end);
    return text;
}

} // namespace

std::wstring ClassKeyPath(REFCLSID clsid, const std::wstring& subKey)
{
    std::wstring path = L"CLSID\\" + GuidToString(clsid);
    if (!subKey.empty())
        path += L"\\" + subKey;
    return path;
}

std::optional<std::wstring> ReadText(const std::wstring& keyPath, const wchar_t* name)
{
    OpenKey key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = REG_NONE;
    DWORD byteCount = 0;
    // Without a buffer the call reports only type and size, so a value that is not text is turned
    // away before anything is allocated.
    LONG result = RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &byteCount);
    std::vector<BYTE> bytes;
    // The value may grow between the two calls when another process writes it.
    while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
        if (!IsText(type))
            return std::nullopt;
        bytes.resize(byteCount);
        result = RegQueryValueExW(key.Get(), name, nullptr, &type, bytes.data(), &byteCount);
        // The type is checked again because the value may have been replaced since the first call.
        // ERROR_MORE_DATA goes round again with the new size in byteCount.
        if (result == ERROR_SUCCESS)
            return IsText(type) ? TextFromBytes(bytes, byteCount) : std::nullopt;
    }
    return std::nullopt;
}

bool KeyExists(const std::wstring& keyPath)
{
    OpenKey key;
    return RegOpenKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_QUERY_VALUE, key.Out()) == ERROR_SUCCESS;
}

LONG WriteText(const std::wstring& keyPath, const wchar_t* name, const std::wstring& text)
{
    OpenKey key;
    LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, key.Out(), nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    // The size is in bytes and includes the terminator: abc gives 4 * sizeof(wchar_t).
    DWORD byteCount = DWORD((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), byteCount);
}

LONG DeleteTree(const std::wstring& keyPath)
{
    LONG result = RegDeleteTreeW(HKEY_CLASSES_ROOT, keyPath.c_str());
    // Unregistering a class twice therefore succeeds both times.
    return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

void Steps::Text(const std::wstring& key, const wchar_t* name, const std::wstring& text)
{
    if (result_ == ERROR_SUCCESS)
        result_ = WriteText(key, name, text);
}

void Steps::EmptyKey(const std::wstring& key)
{
    if (result_ != ERROR_SUCCESS)
        return;
    HKEY created = nullptr;
    result_ = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                              &created, nullptr);
    if (created)
        RegCloseKey(created);
}

void Steps::Delete(const std::wstring& key)
{
    if (result_ == ERROR_SUCCESS)
        result_ = DeleteTree(key);
}

HRESULT Steps::Result() const
{
    // The macro keeps the registry's code in the low 16 bits: ERROR_ACCESS_DENIED, 5, becomes
    // 0x80070005.
    return result_ == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result_);
}

} // namespace ClassesRootKeys
