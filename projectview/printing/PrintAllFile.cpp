/*
 * Gathers section texts and lays them out as one block of count, offsets and texts, which can be
 * written to a temporary file.
 */
#include "projectview/printing/PrintAllFile.h"

#include "platform/PrivateTemp.h"
#include "platform/WriteAll.h"

#include <unistd.h>

namespace tamrin {
namespace {

void putInt32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

void PrintAllFile::add(codenum code, std::string_view text)
{
    // Empty text is skipped before either vector grows, so codes_ and texts_ stay in step.
    if (text.empty())
        return;
    texts_.emplace_back(text);
    codes_.push_back(static_cast<std::uint16_t>(code));
}

std::string PrintAllFile::bytes() const
{
    std::string out;
    putInt32(out, static_cast<std::uint32_t>(texts_.size()));
    // Offsets start after the table: texts of 5 and 3 bytes give 12 and 17.
    std::uint64_t at = 4 + 4 * static_cast<std::uint64_t>(texts_.size());
    for (const std::string& text : texts_) {
        putInt32(out, static_cast<std::uint32_t>(at));
        at += text.size();
    }
    for (const std::string& text : texts_)
        out += text;
    return out;
}

std::string PrintAllFile::writeTemporary() const
{
    const TempFile file = createTempFile("PXR", "");
    if (file.path.empty())
        return {};
    const std::string data = bytes();
    const bool written = writeAllToFd(file.fd, data);
    // Closing comes before the test, so the descriptor is released even after a failed write.
    const bool closed = ::close(file.fd) == 0;
    if (!written || !closed) {
        ::unlink(file.path.c_str());
        return {};
    }
    return file.path;
}

} // namespace tamrin
