#pragma once
// Traces a scope: "Begin - <name>" when made and "End - <name>" when it ends,
// both only when logging was on at its making.

#include <optional>
#include <string>

namespace rux::common {

class LogScope {
public:
    explicit LogScope(const wchar_t* name);
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

private:
    std::optional<std::wstring> name_;
};

} // namespace rux::common
