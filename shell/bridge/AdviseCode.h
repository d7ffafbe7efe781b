#pragma once
// The editor's reports to the main frame (window message +209): the event
// code in the top byte of wparam, a count and a value below it; lparam holds
// an extra byte and the section's codenum.
#include "projectview/editing/EditorValues.h"
#include "store/project/Codenum.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tamrin {

// The name of a code as the trace lines write it ("UNKNOWN" for others).
const char* adviseCodeName(int code);

struct AdviseMessage {
    int code = 0;
    int count = 0;  // 8 bits
    int value = 0;  // 16 bits
    int extra = 0;  // 8 bits
    codenum code16 = kNoSection;
};

std::uintptr_t packAdviseWparam(int code, int count, int value);
std::intptr_t packAdviseLparam(int extra, codenum code);
AdviseMessage decodeAdvise(std::uintptr_t wparam, std::intptr_t lparam);
// What the project view's edit-taking gets: the value, the count and the
// extra byte, each in its own field, none lost under the code.
std::uint32_t editorValues(const AdviseMessage& m);

// The section a printed-page count is for: the position-th (from 1) of a
// print series, or the reported section without a series; none when the
// position is outside the series.
std::optional<codenum> pageCountTarget(codenum reported, const std::vector<codenum>& series, int position);

} // namespace tamrin
