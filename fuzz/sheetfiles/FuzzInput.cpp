/*
 * Stores each input in one file per process, overwriting the last; the process id in its name
 * keeps parallel fuzzers apart.
 */
#include "fuzz/sheetfiles/FuzzInput.h"

#include <fstream>
#include <string>
#include <unistd.h>

std::filesystem::path WriteFuzzInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rux-fuzz-" + std::to_string(::getpid()) + ".xml");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file;
}
