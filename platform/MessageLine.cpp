/*
 * Turns a list of byte strings into one tab-separated line and back, and cuts such lines out of a
 * growing buffer. The encoder escapes each byte the decoder would split at or refuse, so fields
 * survive the round trip. The reader looks for LF from start_, hands the bytes before it to the
 * decoder, and moves start_ past it.
 */
#include "platform/MessageLine.h"

#include <cstring>

namespace tamrin {

std::string encodeMessageLine(const MessageFields& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line.push_back('\t');
        for (char c : fields[i]) {
            switch (c) {
            case '\\': line += "\\\\"; break;
            case '\t': line += "\\t"; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            case '\0': line += "\\0"; break;
            default: line.push_back(c);
            }
        }
        // The LF still needs a byte, so 16384 bytes without it are already too long.
        if (line.size() >= kMaxMessageLine) return {};
    }
    line.push_back('\n');
    return line.size() <= kMaxMessageLine ? line : std::string();
}

bool decodeMessageLine(std::string_view line, MessageFields& fields)
{
    // Starting with one field means an empty line decodes to one empty field; an empty list, sent
    // as a bare LF, comes back the same way.
    fields.assign(1, std::string());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
            continue;
        }
        if (c == '\n' || c == '\r' || c == '\0') return false;
        if (c != '\\') {
            fields.back().push_back(c);
            continue;
        }
        if (++i == line.size()) return false;
        switch (line[i]) {
        case '\\': fields.back().push_back('\\'); break;
        case 't': fields.back().push_back('\t'); break;
        case 'n': fields.back().push_back('\n'); break;
        case 'r': fields.back().push_back('\r'); break;
        case '0': fields.back().push_back('\0'); break;
        default: return false;
        }
    }
    return true;
}

MessageLineReader::Result MessageLineReader::next(MessageFields& fields)
{
    if (broken_) return Result::Malformed;
    const std::size_t lf = buffer_.find('\n', start_);
    if (lf == std::string::npos) {
        // No line end within the limit: nothing good can follow.
        if (buffer_.size() - start_ >= kMaxMessageLine) broken_ = true;
        return broken_ ? Result::Malformed : Result::NeedMore;
    }
    if (lf + 1 - start_ > kMaxMessageLine ||
        !decodeMessageLine(std::string_view(buffer_).substr(start_, lf - start_), fields)) {
        broken_ = true;
        return Result::Malformed;
    }
    start_ = lf + 1;
    // Used bytes are dropped once all are read or more than 16384 have piled up, so short lines
    // don't each shift the buffer.
    if (start_ == buffer_.size() || start_ > kMaxMessageLine) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    return Result::Message;
}

} // namespace tamrin
