#pragma once
// The word-processor style trace of a section: every paragraph and run the
// element tree hands to a WordApiCallback, written as "[label]" lines. The
// section viewer shows it in the program's own text window.
#include "master/layout/WordApiCallback.h"

#include <string>

namespace tamrin {

struct NumberingRecord;

class WordTrace {
public:
    WordTrace() = default;
    // Writes into target (a line-format output buffer) instead of its own text.
    explicit WordTrace(std::string* target) : out_(target ? target : &text_) {}
    WordTrace(const WordTrace&) = delete;
    WordTrace& operator=(const WordTrace&) = delete;

    void write(const NumberingRecord* style, const char* text, int endOfParagraph);
    // The same, also remembering where the line being written begins.
    void writeMarked(const NumberingRecord* style, const char* text, int endOfParagraph);
    WordApiCallback apiWordCallback()
    {
        return [this](const NumberingRecord* s, const char* t, int e) { write(s, t, e); };
    }
    WordApiCallback apiWordCallback2()
    {
        return [this](const NumberingRecord* s, const char* t, int e) { writeMarked(s, t, e); };
    }
    const std::string& text() const { return *out_; }
    // Where the line that writeMarked last wrote to begins in the text.
    std::size_t lineStart() const { return lineStart_; }

    // Writes the trace to a new file of the private temporary folder and
    // hands it to the text window, which deletes it after reading. Never
    // starts a program and never waits. False when the file cannot be made.
    static bool showText(std::string_view text, std::string_view title);

private:
    std::string text_;
    std::string* out_ = &text_;
    bool lineOpen_ = false;
    std::size_t lineStart_ = 0;
};

// The ten-character label of a style kind as the trace shows it.
std::string_view wordKindLabel(int kind);

} // namespace tamrin
