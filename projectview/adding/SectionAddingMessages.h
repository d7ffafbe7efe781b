#pragma once
// The project view's store messages: "%s" and "%d" filled with what failed
// and the StoreError.
#include <string>
#include <string_view>

namespace tamrin {

inline constexpr std::string_view kUnableToAddSection = "RixPView: Unable to add section '%s' to the project, rc=%d.";
inline constexpr std::string_view kUnableToDecodeHeader = "RixPView: Unable to decode header for section '%s', rc=%d.";

inline std::string storeMessage(std::string_view pattern, std::string_view name, int rc)
{
    std::string out(pattern);
    if (const std::size_t s = out.find("%s"); s != std::string::npos)
        out.replace(s, 2, name);
    if (const std::size_t d = out.find("%d"); d != std::string::npos)
        out.replace(d, 2, std::to_string(rc));
    return out;
}

} // namespace tamrin
