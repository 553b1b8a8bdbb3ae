#pragma once
// The fuzz input as a file of its own, since the readers take file names.

#include <cstddef>
#include <cstdint>
#include <filesystem>

// Writes the bytes to this process's input file and returns its path.
std::filesystem::path WriteFuzzInput(const std::uint8_t* data, std::size_t size);
