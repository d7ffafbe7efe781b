#pragma once
// Collects the lines an OutputCallback receives, as text, for tests and the
// developer tool: one entry per line with its kind, flag, characters and
// attribute bytes (from the line's start cell).
#include "master/layout/OutputCallback.h"

#include <string>
#include <vector>

namespace tamrin::testing {

struct CapturedLine {
    int kind = 0;
    int flag = 0;
    std::string text;
    std::string attrs;
};

struct LineCapture {
    std::vector<CapturedLine> lines;
    int queryAnswer = 0; // the query letter answered yes, 0 for none

    OutputCallback callback()
    {
        return [this](int code, const AttrCell* cells, int start, int count, int flag) {
            if (code >= 'n') return code == queryAnswer ? 1 : 0;
            CapturedLine l{code, flag, {}, {}};
            for (int i = start; i < start + count; ++i) {
                l.text.push_back(cells[i].ch);
                l.attrs.push_back(static_cast<char>(cells[i].attr));
            }
            lines.push_back(std::move(l));
            return 1;
        };
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto& l : lines) t.push_back(l.text);
        return t;
    }

    // All lines as one text: each line's characters (soft fillers shown as
    // '~', the continuation mark as '\\'), one line each.
    std::string joined() const
    {
        std::string s;
        for (const auto& l : lines) {
            for (char c : l.text) {
                const auto u = static_cast<unsigned char>(c);
                s.push_back(u == 0xB6 ? '~' : u == 0xB8 ? '\\' : c);
            }
            s.push_back('\n');
        }
        return s;
    }
};

} // namespace tamrin::testing
