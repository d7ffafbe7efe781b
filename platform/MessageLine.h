#pragma once
// The lines of the local-socket protocol between the program and its editor:
// fields separated by tabs, ended by LF, each field's bytes kept as they are
// except that backslash, tab, CR, LF and NUL are written as \\ \t \r \n \0.
// A line is at most kMaxMessageLine bytes with its LF; anything longer or
// badly escaped is malformed and ends the conversation.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

inline constexpr std::size_t kMaxMessageLine = 16 * 1024;

using MessageFields = std::vector<std::string>;

// The line for fields, LF included; empty when it would be too long.
std::string encodeMessageLine(const MessageFields& fields);

// Splits one line (without its LF) into fields; false when malformed.
bool decodeMessageLine(std::string_view line, MessageFields& fields);

// Collects bytes as they arrive and hands out whole lines.
class MessageLineReader {
public:
    enum class Result { Message, NeedMore, Malformed };

    void append(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole line's fields; Malformed sticks once seen.
    Result next(MessageFields& fields);

private:
    std::string buffer_;
    std::size_t start_ = 0;
    bool broken_ = false;
};

} // namespace tamrin
