#pragma once
// The hive file: a versioned, line-based text that a person can read and diff.
//
//   RuxRegistryHive 1
//   [Software\Classes\CLSID\{...}\InprocServer32]
//   @=sz:"/opt/rux/lib/RuxGanttChartControl.so"
//   "ThreadingModel"=sz:"Apartment"
//   "LoadBehavior"=dword:00000003
//   "State"=hex:01,ff
//   END
//
// Every key has its own header line; "@" names the default value. Strings are
// written as sz: or expand: when their bytes are whole characters ending in a
// terminator; any other data keeps its exact bytes as hex(TYPE):. The closing
// END line tells a complete file from a truncated one.

#include "platform/registry/KeyNode.h"

#include <memory>
#include <string>
#include <string_view>

namespace rux::registry {

struct HiveParseResult {
    std::unique_ptr<KeyNode> root; // null when the text was refused
    bool newerVersion = false;     // written by a later format version, not damaged
    std::string error;             // what was refused and on which line
};

class HiveFormat {
public:
    static constexpr int Version = 1;

    static std::string Write(const KeyNode& root);
    static HiveParseResult Read(std::string_view text);

private:
    static void WriteKey(std::string& out, const KeyNode& key, std::string& path, bool isRoot);
    static void WriteValue(std::string& out, const RegistryValue& value);
    static bool IsWholeString(const RegistryValue& value);
    static bool ReadHeader(std::string_view line, KeyNode& root, KeyNode*& current, std::string& error);
    static bool ReadValue(std::string_view line, KeyNode& key, std::string& error);
    static bool ReadData(std::string_view text, RegistryValue& value, std::string& error);
    static bool ReadHexBytes(std::string_view text, std::vector<BYTE>& bytes);
};

} // namespace rux::registry
