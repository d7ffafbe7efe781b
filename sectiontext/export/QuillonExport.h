#pragma once
// Writes a section's meta list back as records of the stored line format:
// headers, PART headings and table lines as whole lines, paragraphs with their
// level kinds, article titles sharing their lines with the paragraph beside
// them. Header lines and article titles can be rewritten on the way through
// three rewrite areas (0 section number, 1 header block, 2 article titles).
#include "sectiontext/meta/DocExportMetaEmission.h"
#include "sectiontext/headers/HeaderRewriteArea.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class QuillonExport : public DocExportMetaEmission {
public:
    static constexpr std::size_t kNoMerge = static_cast<std::size_t>(-1);

    QuillonExport(MyMetaList& list, int formatKind, const HeaderRewriteArea* area1 = nullptr,
                  const HeaderRewriteArea* area2 = nullptr);

    // Runs the walk; output then holds one string a record (kind byte and text).
    int run();

    std::array<HeaderRewriteArea, 3> areas{};
    // The meta record each output line was written for, parallel to output.
    std::vector<std::size_t> recordOwners;
    // Output lines whose text is longer than a record can hold (0-based).
    std::vector<std::size_t> overlongLines;

    int nextDisplayLine() override;
    void emitHeader(int raw) override;
    void emitPart(int raw) override;
    void emitTitle(int raw) override;
    void emitParagraph(int raw, int recordType, int word1, int word2) override;
    void emitTableLine(int code, int raw) override;
    void beginElement(int code, int first) override;
    void layoutSwitch(int layout) override { layoutState = layout; }
    std::string translateChar(unsigned char character) override { return std::string(1, static_cast<char>(character)); }

private:
    // One line of text with its attribute characters, written as a record of
    // kind and, when it marks anything, an attribute record of kind + 0x40.
    void writeLine(unsigned char kind, std::string_view text, std::string_view attributes);
    // Puts a paragraph line onto the line at the merge position, from the
    // indent column of kind on.
    void mergeLine(unsigned char kind, std::string_view text, std::string_view attributes);
    void addRecord(std::string record, std::size_t at);
    bool isAttributeRecord(std::size_t at) const;
    void skipMergedLine();
    void applyHeaderAreas();

    std::size_t merge_ = kNoMerge;
    int headerLine_ = 0;
    bool plainForm_ = false;
};

// A section text written back from its (possibly rewritten) meta list.
struct LineFormatWrite {
    bool ok = false;
    std::string error;
    std::string text;
    std::array<HeaderRewriteArea, 3> areas{}; // with their changed fields
};

// Writes list, built from original and then rewritten by the passes, back as
// a stored section text. The format line and every unit whose records come out
// as they would from original's own list are copied from original byte for
// byte; the other units are written anew. Refused when a written line would be
// longer than a record holds.
LineFormatWrite writeSectionText(std::string_view original, MyMetaList& list,
                                 const std::array<HeaderRewriteArea, 3>& areas = {}, int french = 0);

} // namespace tamrin
