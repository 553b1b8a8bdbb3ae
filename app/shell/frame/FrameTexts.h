#pragma once
// The main window's texts: a key in the user's language, as the window layer
// takes it and as the widgets take it.

#include "common/settings/Translator.h"

#include <QString>

#include <string>
#include <string_view>

namespace rux::shell::frame_texts {

inline std::wstring T(std::wstring_view key)
{
    return rux::common::Translator::Translate(key);
}

inline QString Q(std::wstring_view key)
{
    return QString::fromStdWString(T(key));
}

} // namespace rux::shell::frame_texts
