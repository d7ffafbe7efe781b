#pragma once
// Tests read their fixtures and outputs whole; a missing file reads as empty,
// which the test's own expectations then report.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tamrin::testing {

inline std::string readTestFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tamrin::testing
