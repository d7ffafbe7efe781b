#pragma once
// The word-processor style trace of a section: every paragraph and run the
// element tree hands to a WordApiCallback, written as "[label]" lines. The
// section viewer shows it in the program's own text window.
#include "master/WordApiCallback.h"

#include <string>

namespace tamrin {

struct NumberingRecord;

class WordTrace {
public:
    void write(const NumberingRecord* style, const char* text, int endOfParagraph);
    WordApiCallback callback()
    {
        return [this](const NumberingRecord* s, const char* t, int e) { write(s, t, e); };
    }
    const std::string& text() const { return text_; }

    // Writes the trace to a new file of the private temporary folder and
    // hands it to the text window, which deletes it after reading. Never
    // starts a program and never waits. False when the file cannot be made.
    static bool showText(std::string_view text, std::string_view title);

private:
    std::string text_;
    bool lineOpen_ = false;
};

// The ten-character label of a style kind as the trace shows it.
std::string_view wordKindLabel(int kind);

} // namespace tamrin
