// Splitting a list of quoted names (the answer of a multiple-file dialog).
#include "store/headers/HDRUtils.h"

#include "platform/FixedField.h"

namespace tamrin {

// The names are copied into the member buffer that nextQuotedToken reads. The returned pointer
// refers to that buffer, so the next call overwrites its text.
const char* HDRUtils::setTokenText(std::string_view text)
{
    copyToField(tokenBuffer, text);
    return tokenBuffer.data();
}

// Start with position 0 and go on until it is -1. For "a" "b" the first call returns a and sets 5,
// just past the next opening quote. Text that does not begin with a quote is returned whole.
std::string HDRUtils::nextQuotedToken(int& position) const
{
    const std::string_view buffer = fieldText(tokenBuffer);
    if (position < 0 || static_cast<std::size_t>(position) > buffer.size()) {
        position = -1;
        return {};
    }
    auto start = static_cast<std::size_t>(position);
    if (start == 0) {
        if (buffer.empty() || buffer.front() != '"') {
            position = -1;
            return std::string(buffer);
        }
        start = 1;
    }
    const std::size_t close = buffer.find('"', start);
    if (close == std::string_view::npos) {
        position = -1;
        return std::string(buffer.substr(start));
    }
    const std::size_t open = buffer.find('"', close + 1);
    position = open == std::string_view::npos ? -1 : static_cast<int>(open + 1);
    return std::string(buffer.substr(start, close - start));
}

} // namespace tamrin
