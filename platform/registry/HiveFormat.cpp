/*
 * Turns a key tree into lines of text and back. Write puts out a signature with the version, then
 * key headers with their values below them, then an end marker. Read goes through the lines in
 * that order, keeping the current key as the link between a header and the value lines after it,
 * and hands out a tree only when the whole text was accepted. Writer and reader must change
 * together: a data form chosen by WriteValue has to be one that ReadData turns back into the same
 * type and bytes.
 */
#include "platform/registry/HiveFormat.h"

#include "platform/registry/HiveText.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstring>

namespace rux::registry {

namespace {

// The trailing space is part of the signature; the version digits follow it directly.
constexpr std::string_view Signature = "RuxRegistryHive ";
constexpr std::string_view EndMarker = "END";

// Removing the carriage return as well lets files with CRLF line ends be read.
std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes one to eight digits, which always fit 32 bits, so the shift cannot lose any. "1f" gives 1
// * 16 + 15 = 31. On a bad digit the number is left half built, so callers use it only on true.
bool ParseHexNumber(std::string_view text, std::uint32_t& number)
{
    if (text.empty() || text.size() > 8)
        return false;
    number = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        number = (number << 4) | std::uint32_t(digit);
    }
    return true;
}

// The width is a minimum filled with zeros, not a limit: 31 gives "0000001f" at width 8 and "1f"
// at width 2.
void AppendHex(std::string& out, std::uint32_t number, int width)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*x", width, static_cast<unsigned>(number));
    out += digits;
}

} // namespace

std::string HiveFormat::Write(const KeyNode& root)
{
    std::string out;
    out += Signature;
    out += std::to_string(Version);
    out += '\n';
    std::string path;
    WriteKey(out, root, path, true);
    // Lets Read tell a complete file from one that was cut off between two lines.
    out += EndMarker;
    out += '\n';
    return out;
}

// Writes a key before its children, each header carrying the full path. The root needs a header
// only when it has values; it is then "[]", which ReadHeader resolves to the root.
void HiveFormat::WriteKey(std::string& out, const KeyNode& key, std::string& path, bool isRoot)
{
    if (!isRoot || !key.Values().empty()) {
        out += '[';
        out += path;
        out += "]\n";
    }
    for (const auto& value : key.Values())
        WriteValue(out, value);
    for (const auto& child : key.Children()) {
        // One path buffer serves the whole recursion: at "A" the length is 1, the child makes it
        // "A\B", and cutting it back to 1 readies it for the next sibling.
        const std::size_t length = path.size();
        if (!isRoot)
            path += '\\';
        HiveText::AppendKeyName(path, child->Name());
        WriteKey(out, *child, path, false);
        path.resize(length);
    }
}

// Text form is used only for data that ends in a zero character and is a whole number of
// characters long. ReadData always adds that terminator, so other data would come back with
// different bytes.
bool HiveFormat::IsWholeString(const RegistryValue& value)
{
    const std::size_t size = value.data.size();
    if (size < sizeof(wchar_t) || size % sizeof(wchar_t) != 0)
        return false;
    wchar_t last = 0;
    std::memcpy(&last, value.data.data() + size - sizeof(wchar_t), sizeof(wchar_t));
    return last == 0;
}

void HiveFormat::WriteValue(std::string& out, const RegistryValue& value)
{
    if (value.name.empty())
        out += '@';
    else
        HiveText::AppendQuoted(out, value.name);
    out += '=';
    // The type alone does not decide the form: a REG_DWORD of 3 bytes falls through to "hex(4):",
    // which keeps its odd size.
    if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, value.data.data(), sizeof number);
        out += "dword:";
        AppendHex(out, number, 8);
    } else if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && IsWholeString(value)) {
        // The terminator is left out of the text: with a 4-byte wchar_t, "hi" is stored in 12
        // bytes, and 12 / 4 - 1 = 2 characters are written.
        std::wstring text(value.data.size() / sizeof(wchar_t) - 1, L'\0');
        std::memcpy(text.data(), value.data.data(), text.size() * sizeof(wchar_t));
        out += value.type == REG_SZ ? "sz:" : "expand:";
        HiveText::AppendQuoted(out, text);
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            // The type goes between the brackets in hexadecimal, without padding, so REG_MULTI_SZ
            // gives "hex(7):".
            out += "hex(";
            AppendHex(out, value.type, 1);
            out += "):";
        }
        for (std::size_t i = 0; i < value.data.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendHex(out, value.data[i], 2);
        }
    }
    out += '\n';
}

// Stops at the first error and returns it with its line number; the partly built tree is then
// dropped, so callers test whether root is set.
HiveParseResult HiveFormat::Read(std::string_view text)
{
    HiveParseResult result;
    auto root = std::make_unique<KeyNode>(std::wstring());
    KeyNode* current = nullptr;
    bool signatureSeen = false;
    bool endSeen = false;
    int lineNumber = 0;
    std::string error;
    while (!text.empty() && error.empty()) {
        // Without a final newline the search gives npos: the line is then all that remains, and
        // the text is emptied, which ends the loop.
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimRight(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == ';')
            continue;
        // Blank lines and lines starting with a semicolon were skipped above, so they may still
        // follow the end marker.
        if (endSeen) {
            error = "text after the end marker";
        } else if (!signatureSeen) {
            if (line.substr(0, Signature.size()) != Signature) {
                error = "not a registry hive";
                break;
            }
            std::uint32_t version = 0;
            const std::string_view number = line.substr(Signature.size());
            // Digits only and at most six of them, so stoul can neither throw nor exceed 32 bits.
            if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos ||
                number.size() > 6) {
                error = "bad version";
                break;
            }
            version = std::uint32_t(std::stoul(std::string(number)));
            if (version > std::uint32_t(Version)) {
                // Kept apart from other errors because Hive::Load leaves a newer file in place,
                // while a damaged one is set aside.
                result.newerVersion = true;
                error = "written by a newer version (" + std::string(number) + ")";
            } else if (version < 1) {
                error = "bad version";
            }
            signatureSeen = true;
        } else if (line == EndMarker) {
            endSeen = true;
        } else if (line.front() == '[') {
            ReadHeader(line, *root, current, error);
        } else if (line.front() == '"' || line.front() == '@') {
            if (!current)
                error = "a value before the first key";
            else
                ReadValue(line, *current, error);
        } else {
            error = "unrecognised line";
        }
    }
    if (error.empty() && !endSeen)
        error = signatureSeen ? "the end marker is missing (truncated file)" : "not a registry hive";
    if (!error.empty()) {
        result.error = "line " + std::to_string(lineNumber) + ": " + error;
        return result;
    }
    result.root = std::move(root);
    return result;
}

// Walks from the root down the path and leaves current at the last key, which receives the value
// lines that follow. Parents need no header of their own: "[A\B]" adds A as well.
bool HiveFormat::ReadHeader(std::string_view line, KeyNode& root, KeyNode*& current, std::string& error)
{
    // A lone "[" fails here too, so the line has at least two characters when the brackets are cut
    // off.
    if (line.back() != ']') {
        error = "a key header must end with ]";
        return false;
    }
    std::string_view path = line.substr(1, line.size() - 2);
    current = &root;
    while (!path.empty()) {
        const std::size_t separator = path.find('\\');
        std::wstring name;
        if (!HiveText::ReadKeyName(path.substr(0, separator), name, error))
            return false;
        if (name.empty()) {
            error = "an empty key name";
            return false;
        }
        current = current->AddChild(name).get();
        path.remove_prefix(separator == std::string_view::npos ? path.size() : separator + 1);
        // For "A\" nothing remains after the separator and the loop would end as if the path were
        // "A"; the trailing separator is refused instead.
        if (separator != std::string_view::npos && path.empty()) {
            error = "an empty key name";
            return false;
        }
    }
    return true;
}

// The key is changed only after name and data have both been read. A line starting with @ leaves
// the name empty, which is how WriteValue marks an unnamed value.
bool HiveFormat::ReadValue(std::string_view line, KeyNode& key, std::string& error)
{
    RegistryValue value;
    std::size_t pos = 0;
    if (line.front() == '@')
        pos = 1;
    else if (!HiveText::ReadQuoted(line, pos, value.name, error))
        return false;
    // Blanks around the equals sign are accepted, although WriteValue puts none there.
    std::string_view rest = TrimLeft(line.substr(pos));
    if (rest.empty() || rest.front() != '=') {
        error = "= expected after the value name";
        return false;
    }
    if (!ReadData(TrimLeft(rest.substr(1)), value, error))
        return false;
    key.SetValue(std::move(value));
    return true;
}

bool HiveFormat::ReadData(std::string_view text, RegistryValue& value, std::string& error)
{
    // The first colon ends the tag, so colons inside a quoted string do no harm: sz:"a:b" splits
    // into sz and "a:b".
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = "the value's type is missing";
        return false;
    }
    const std::string_view tag = text.substr(0, colon);
    const std::string_view data = text.substr(colon + 1);
    if (tag == "dword") {
        std::uint32_t number = 0;
        if (!ParseHexNumber(data, number)) {
            error = "bad dword";
            return false;
        }
        value.type = REG_DWORD;
        value.data.resize(sizeof number);
        // Copied in the machine's own byte order, matching the copy in WriteValue.
        std::memcpy(value.data.data(), &number, sizeof number);
        return true;
    }
    if (tag == "sz" || tag == "expand") {
        std::wstring string;
        std::size_t pos = 0;
        if (!HiveText::ReadQuoted(data, pos, string, error))
            return false;
        // ReadQuoted moves the position past the closing quote; anything left after it makes the
        // line invalid.
        if (pos != data.size()) {
            error = "text after the string";
            return false;
        }
        value.type = tag == "sz" ? REG_SZ : REG_EXPAND_SZ;
        // One more character than the text, for the terminator that WriteValue left out; c_str
        // supplies it for the copy.
        value.data.resize((string.size() + 1) * sizeof(wchar_t));
        std::memcpy(value.data.data(), string.c_str(), value.data.size());
        return true;
    }
    if (tag == "hex") {
        value.type = REG_BINARY;
    } else if (tag.size() > 5 && tag.substr(0, 4) == "hex(" && tag.back() == ')') {
        std::uint32_t type = 0;
        // For "hex(7)" the size is 6, so one character is taken from position 4: "7". The size
        // test above sends "hex()" to the unknown type error.
        if (!ParseHexNumber(tag.substr(4, tag.size() - 5), type)) {
            error = "bad value type";
            return false;
        }
        value.type = type;
    } else {
        error = "unknown value type";
        return false;
    }
    if (!ReadHexBytes(data, value.data)) {
        error = "bad hex bytes";
        return false;
    }
    return true;
}

// Reads two digits per byte with single commas between and no blanks. In "0a,ff" the bytes start
// at 0 and 3, and 3 + 2 = 5 is the end of the text.
bool HiveFormat::ReadHexBytes(std::string_view text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    // No text is a valid value of zero bytes, which WriteValue puts out as a bare tag.
    if (text.empty())
        return true;
    // A list of n bytes is 3n - 1 characters long, so this reserves exactly n: 5 / 3 + 1 = 2.
    bytes.reserve(text.size() / 3 + 1);
    for (std::size_t pos = 0;; pos += 3) {
        // Also refuses a trailing comma: after "0a," the position is 3 and 3 + 2 lies beyond the 3
        // characters there are.
        if (pos + 2 > text.size())
            return false;
        const int high = HexDigit(text[pos]);
        const int low = HexDigit(text[pos + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(BYTE(high * 16 + low));
        if (pos + 2 == text.size())
            return true;
        if (text[pos + 2] != ',')
            return false;
    }
}

} // namespace rux::registry
