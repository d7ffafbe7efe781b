#pragma once
// Compares a produced text with a checked-in expected file. With
// TAMRIN_UPDATE_GOLDEN=1 in the environment the file is rewritten instead (for
// reviewing a deliberate change with git diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tamrin::testing {

inline std::string readFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stored section text of the fixtures (sections/NAME.mas).
inline std::string readSectionFixture(const std::string& name)
{
    return readFileText(std::string(TAMRIN_TEST_DATA) + "/sections/" + name + ".mas");
}

inline void expectGolden(const std::string& relativePath, const std::string& actual)
{
    const std::string path = std::string(TAMRIN_TEST_DATA) + "/" + relativePath;
    const char* update = std::getenv("TAMRIN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, readFileText(path)) << "golden file " << relativePath;
}

} // namespace tamrin::testing
