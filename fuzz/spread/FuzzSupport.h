#pragma once
// What the spreadsheet fuzz targets share: an offscreen application for the
// parts that draw or decode pictures, texts from raw bytes, and a stop on a
// broken promise (the fuzzer reports the abort with its input).

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace rux::spread::fuzzing {

inline void StartApplication()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

// Each byte as one character, so every code unit the parsers meet can be reached.
inline std::wstring WideFromBytes(const std::uint8_t* data, std::size_t size)
{
    return std::wstring(data, data + size);
}

inline void Require(bool promise)
{
    if (!promise)
        std::abort();
}

} // namespace rux::spread::fuzzing
