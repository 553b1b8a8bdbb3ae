/*
 * Compares, checks and rewrites zip entry names as plain text, without touching the file system.
 * EntryNamesEqual takes "/" and "\" as different, so a caller that wants them equal normalizes
 * both names first.
 */
#include "platform/zip/ZipEntryName.h"

namespace rux::zip {

namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsUnsafeStep(std::string_view step)
{
    return step == "." || step == "..";
}

} // namespace

bool EntryNamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

bool IsSafeEntryName(std::string_view name)
{
    if (name.empty() || IsSeparator(name.front()))
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    std::size_t stepStart = 0;
    // Runs one position past the end so that the last step is checked too: the ".." of "a/.." ends
    // only at i == 4.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and be refused as
        // control characters.
        if (i < name.size() && static_cast<unsigned char>(name[i]) < 0x20)
            return false;
        if (i == name.size() || IsSeparator(name[i])) {
            if (IsUnsafeStep(name.substr(stepStart, i - stepStart)))
                return false;
            stepStart = i + 1;
        }
    }
    return true;
}

std::string NormalizedEntryName(std::string_view name)
{
    std::string result(name);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

} // namespace rux::zip
