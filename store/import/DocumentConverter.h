#pragma once
// The word-processor converter: LibreOffice run headless as a separate
// program, by absolute path with an argument list and a profile folder of its
// own in the private temporary folder, and killed at a time limit. It turns a
// document into RTF, plain text or a text template.
#include <string>
#include <string_view>

namespace tamrin {

struct ConversionResult {
    bool ok = false;
    bool timedOut = false;
    std::string output; // the converted bytes (bounded by the caller's maximum)
    std::string error;  // why it failed, naming the document
};

class DocumentConverter {
public:
    // LibreOffice's program in the usual system folders; empty when it is not installed.
    static std::string findOffice();

    explicit DocumentConverter(std::string program = findOffice(), int timeLimitMs = 120000);
    bool available() const { return !program_.empty(); }

    // target "rtf", "txt" (UTF-8 text) or "ott" (a text template). At most
    // maximum bytes of the result are kept. Blocks until the converter ends or its time is up.
    ConversionResult convert(const std::string& documentPath, std::string_view target, std::size_t maximum) const;

private:
    std::string program_;
    int timeLimitMs_;
};

} // namespace tamrin
