#pragma once
// Fixture access and small text builders for the header engine tests.
#include "sectiontext/util/FileUtils.h"
#include "sectiontext/headers/HdrLayout.h"
#include "store/headers/HDRUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tamrin::testing {

inline std::string dataPath(std::string_view name) { return std::string(TAMRIN_TEST_DATA) + "/" + std::string(name); }

inline std::string readFixture(std::string_view name)
{
    std::string text;
    EXPECT_EQ(readFileIntoBuffer(dataPath(name), text), err::Ok) << name;
    return text;
}

// A fresh layout of the built-in type.
inline HdrLayout layoutOfType(int type)
{
    HdrLayout layout = HdrLayout::makeDefault();
    layout.setLayoutType(type, false);
    return layout;
}

// The header of a line-format text as the engine reads it under a layout of a type.
inline HDRUtils headerOf(std::string_view text, int type)
{
    HDRUtils engine;
    engine.classifyLayout(layoutOfType(type));
    engine.reset();
    EXPECT_TRUE(engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false));
    return engine;
}

// One line-format record: kind byte, text, CR LF.
inline std::string record(int kind, std::string_view text)
{
    std::string r(1, static_cast<char>(kind));
    r.append(text);
    r.append("\r\n");
    return r;
}

// A text with width columns: text placed at the 1-based column.
inline std::string at(std::string line, int column, std::string_view text)
{
    const auto start = static_cast<std::size_t>(column - 1);
    if (line.size() < start + text.size())
        line.resize(start + text.size(), ' ');
    line.replace(start, text.size(), text);
    return line;
}

} // namespace tamrin::testing
