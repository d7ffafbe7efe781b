#pragma once
// The application's file prompts that the section-entry dialogs use (the
// shell's open-file dialogs); tests fake them. Each returns the chosen
// path(s), or nothing when cancelled.
#include <optional>
#include <string>
#include <vector>

namespace tamrin {

class EntryFilePrompts {
public:
    virtual ~EntryFilePrompts() = default;
    virtual std::optional<std::string> promptTextFileName(const std::string& start) = 0;
    virtual std::optional<std::string> promptAnyFileName(const std::string& start) = 0;
    virtual std::optional<std::string> promptProjectFileName(const std::string& start) = 0;
    virtual std::vector<std::string> promptFileNames(const std::string& start) = 0;
};

} // namespace tamrin
