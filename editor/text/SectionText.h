#pragma once
// A section's stored line text as the editor holds it: the format line kept
// byte for byte, one row per record, and the stored bytes of every record, so
// that saving writes back unchanged records, and the unchanged ends of changed
// ones, exactly as they were (the OEM/ANSI tables are not one-to-one).
#include "editor/text/EditorRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class SectionText {
public:
    static constexpr int kMaxTextLength = 160;

    SectionText() = default;
    // formatKind < 0: the format line of the text decides (sectionFormatKind).
    explicit SectionText(std::string bytes, int formatKind = -1);

    const std::string& bytes() const { return bytes_; }
    const std::string& formatLine() const { return formatLine_; }
    int formatKind() const { return formatKind_; }
    const std::vector<EditorRecord>& records() const { return rows_; }

    struct Encoded {
        std::string bytes;
        int badRow = -1; // a row holding a character without an OEM byte
        bool ok() const { return badRow < 0; }
    };
    Encoded encode(const std::vector<EditorRecord>& edited) const;

private:
    struct Stored {
        std::size_t start = 0;       // the record in bytes_, attribute line included
        std::size_t length = 0;
        unsigned char kind = 0;
        // Offsets into bytes_ (views would not survive a copy of this object).
        std::size_t textStart = 0, textLength = 0; // trailing blanks dropped, as the reader gives it
        std::size_t terminatorStart = 0, terminatorLength = 0; // of the text line; none at the end
        bool hasAttributes = false;
        unsigned char attributeKind = 0;
        std::size_t attributeTerminatorStart = 0, attributeTerminatorLength = 0;
    };
    std::string_view oemText(const Stored& s) const { return std::string_view(bytes_).substr(s.textStart, s.textLength); }
    std::string_view terminator(const Stored& s) const
    {
        return std::string_view(bytes_).substr(s.terminatorStart, s.terminatorLength);
    }
    std::string_view attributeTerminator(const Stored& s) const
    {
        return std::string_view(bytes_).substr(s.attributeTerminatorStart, s.attributeTerminatorLength);
    }

    void appendChanged(std::string& out, const Stored* from, const EditorRecord& row, bool last,
                       bool& ok) const;
    std::string_view defaultTerminator() const;

    std::string bytes_;
    std::string formatLine_;
    int formatKind_ = 0;
    std::vector<Stored> stored_;
    std::vector<EditorRecord> rows_;
};

} // namespace tamrin
