/*
 * Packs an editor's report into the two integers of a window message and takes it apart again,
 * both sides using the same bit positions, so a change to one needs the same change to the other.
 * It also names the codes for traces and finds the section that a page count belongs to.
 */
#include "shell/bridge/AdviseCode.h"

namespace tamrin {

const char* adviseCodeName(int code)
{
    static const char* const names[] = {"UNKNOWN",           "SAVE_AND_CONTINUE",        "SAVE_AND_CLOSE",
                                        "DISCARD_AND_CLOSE", "SAVEAS_AND_CONTINUE",      "DISCARD_AND_CLOSE_IF_OPEN",
                                        "PRINTING_IS_COMPLETE", "SEND_BACK_PRINTED_PAGE_CNT"};
    return code >= 0 && code <= 7 ? names[code] : names[0];
}

std::uintptr_t packAdviseWparam(int code, int count, int value)
{
    // Code 2, count 3 and value 500 give 0x020301F4. The masks keep a large number out of its
    // neighbours' bits at the cost of its upper part: a value of 70000 arrives as 4464.
    return (static_cast<std::uintptr_t>(code & 0xFF) << 24) | (static_cast<std::uintptr_t>(count & 0xFF) << 16) |
           static_cast<std::uintptr_t>(value & 0xFFFF);
}

std::intptr_t packAdviseLparam(int extra, codenum code)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(extra & 0xFF) << 16) | code);
}

AdviseMessage decodeAdvise(std::uintptr_t wparam, std::intptr_t lparam)
{
    // The fields all lie in the low 32 bits, so a wider wparam or lparam loses nothing by the cut.
    const auto w = static_cast<std::uint32_t>(wparam);
    const auto l = static_cast<std::uint32_t>(lparam);
    AdviseMessage m;
    m.code = static_cast<int>((w >> 24) & 0xFF);
    m.count = static_cast<int>((w >> 16) & 0xFF);
    m.value = static_cast<int>(w & 0xFFFF);
    m.extra = static_cast<int>((l >> 16) & 0xFF);
    m.code16 = static_cast<codenum>(l & 0xFFFF);
    return m;
}

std::uint32_t editorValues(const AdviseMessage& m) { return packEditorValues(m.value, m.count, m.extra); }

std::optional<codenum> pageCountTarget(codenum reported, const std::vector<codenum>& series, int position)
{
    if (series.empty())
        return reported;
    // Positions count from 1: in a series of three, 3 gives the last section, while 0 and 4 give
    // none.
    if (position < 1 || static_cast<std::size_t>(position) > series.size())
        return std::nullopt;
    return series[static_cast<std::size_t>(position - 1)];
}

} // namespace tamrin
