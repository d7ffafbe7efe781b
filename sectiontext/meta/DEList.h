#pragma once
// The output lines of an exporter, plus the position of the last line added.
#include "sectiontext/util/LineList.h"

#include <cstddef>
#include <string_view>

namespace tamrin {

class DEList {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    virtual ~DEList() = default;

    void add(std::string_view line)
    {
        lines.push_back(line);
        lastAdded = lines.size() - 1;
    }
    virtual void appendList(const DEList& other)
    {
        if (other.lines.empty()) return;
        lines.append(other.lines);
        lastAdded = lines.size() - 1;
    }
    bool empty() const { return lines.empty(); }
    std::size_t size() const { return lines.size(); }

    LineList lines;
    std::size_t lastAdded = npos;
};

} // namespace tamrin
