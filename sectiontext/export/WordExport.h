#pragma once
// RTF export of one section for a word processor: a prolog with font, colour,
// style and list tables, the section header as the page header, and the body
// as styled paragraphs (optionally in two-cell table rows, optionally with
// outline list numbering in place of the typed numbers). Driven by the direct
// export of the pass framework.
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/DocExport.h"
#include "sectiontext/export/RtfCharTable.h"
#include "sectiontext/export/RtfPageHeader.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "sectiontext/export/WordExportRTFSettings.h"
#include "sectiontext/export/WordExportStyles.h"
#include "sectiontext/util/ByteRun.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamrin {

class WordExport : public DocExport, public ANSI_OEM_Cnvrt {
public:
    // formatKind: the section's paragraph format kind (0, 1 or 2); language:
    // 0 English, 1 French.
    WordExport(const SectionExportOptions& options, int formatKind, int language);

    // The section's own font, used when the options ask for it (fontSource 2).
    void useSectionFont(std::string_view name, int points);

    // Runs the export over a section text that begins with its format line;
    // answers the RTF lines in file order, or nothing when the text is empty.
    LineList run(std::string_view sectionText);
    // The same run with the lines going straight into fileText as the .rtf
    // file holds them (rtfFileText of run's lines), each part as it is done;
    // false, with nothing added, when the text is empty.
    bool runToFileText(std::string_view sectionText, std::string& fileText);

    const WordExportRTFSettings& settings() const { return settings_; }

    // A blank line written to the file text is kept for the layout state and
    // element it stands in, and the next one there is copied from it; false
    // builds every one anew (the plain path).
    bool keepBlankLines = true;
    // The paragraph and text starts are taken from the last ones this thread
    // put together for the same fonts, sizes and styles; false puts them
    // together anew (the plain path).
    bool reuseStarts = true;

    int appendLine(std::string& out) override;
    void beginDocument() override;
    void endDocument() override;
    void pageSetup() override;
    std::string trailerText() override;
    int emitLine(std::string& out, std::string_view text, std::string_view attributes, int hasAttributes) override;
    void headerLine(std::string& text, int hasAttributes) override;
    int trailingSpace(std::string& out) override;
    void blankLine() override;
    void layoutSwitch(int layout) override;
    void beginElement(int code, int first) override;
    void endOfSection(std::string& out) override;
    std::string translateChar(unsigned char character) override;
    void appendChar(std::string& out, unsigned char character) override;
    void appendChars(std::string& out, std::string_view text) override;
    std::size_t appendCharsUntil(std::string& out, std::string_view text, const std::array<bool, 256>& stops) override;
    unsigned char changeAttributes(std::string& out, unsigned char previous, unsigned char next, int flush) override;
    void beginElementText(std::string& out, unsigned char attribute, int code) override;
    unsigned char endElementText(std::string& out, unsigned char attribute) override;
    void finishLineText(std::string& out) override;
    void lineBreakHook(std::string& out, int lineNumber) override;
    void indent(std::string& out, int width) override;
    void hardBreak(std::string& out) override;
    void lineBreak(std::string& out) override;
    void partHeadingHook(std::string& out) override;
    void partTitleFormat(std::string& out) override;
    void endParagraph() override;
    void blankParagraph(int code) override;
    void numberText(int pageNumber, std::string& out) override;
    int finishText(std::string& out) override;
    void elementDone(const DocStrs& group) override;

protected:
    std::string* lineTarget() override;
    int endLineInPlace(std::size_t start) override;

private:
    int groupType() const;
    bool inTitleGroup() const;
    bool writesStraight() const;
    void cutWholeLinesAtJoins(std::string& text, std::size_t from) const;
    void appendRaw(std::string_view line);
    int endWholeLine(std::size_t start);
    struct KeptBlank;
    bool blankCanBeKept() const;
    void keepBlank(KeptBlank before, std::size_t textFrom, std::size_t linesFrom);
    void writeKeptBlank(const KeptBlank& kept);
    void appendRaw(std::initializer_list<std::string_view> pieces);
    const std::string& paragraphStart(int level) const;
    const std::string& specNoteStart() const;
    void makeStarts();
    std::string emphasisFor(int element) const;
    void trimHeadingBlank();
    void finishTitleText(std::string& out);
    void finishPartText(std::string& out);
    void removeFirstWord(std::string& out) const;
    const std::string& charText(unsigned char character) const;
    RtfHeaderTexts headerTextsFor(int language) const;
    bool runDirect(std::string_view sectionText);

    SectionExportOptions options_;
    WordExportRTFSettings settings_;
    const RtfCharTable& chars_; // shared by every export: it never changes
    struct CharCodes;
    // Each byte's character text in fixed slots, made once a process.
    const CharCodes& codes_;
    WordExportStyles styles_;
    RtfPageHeader header_;
    RtfHeaderTexts headerTexts_;
    bool formattedHeader_ = false;
    bool headerLineSeen_ = false;
    bool outline_ = false;
    bool keepFirstHeaderLine_ = true;
    bool noTrailingBlank_ = false;
    int openBraces_ = 0;
    LineList* result_ = nullptr;     // the lines of the run going on,
    std::string* fileText_ = nullptr; // or the file text they go to
    // Where each line written whole to the file text starts, and its size:
    // the ones that hold the line-join escape are cut when the run is done.
    std::vector<std::pair<std::size_t, std::size_t>> wholeLines_;
    std::string pendingPrefix_;
    // Control words of paragraph and text starts, put together once an
    // export (makeStarts): fonts and sizes, table cell and paragraph starts.
    struct Starts {
        std::string size1Text;
        std::string size3Text;
        std::string noteText;
        std::string lineBreak;
        std::string cell;
        std::string plain;
        std::string blank;
        std::string part;
        std::string title;
        std::string titleSecond;
        std::string option;
    };
    struct StartsCache;
    // Every start empty until the export begins.
    static std::shared_ptr<const Starts> noStarts();
    std::shared_ptr<const Starts> starts_ = noStarts();
    std::shared_ptr<const Starts> buildStarts() const;
    // What a blank line wrote to the file text, by the layout state and the
    // element it was written in: the same for every blank line there.
    struct KeptBlank {
        int layoutState = 0;
        int element = 0;
        std::string text;
        std::vector<std::pair<std::size_t, std::size_t>> lines; // start in text, size
        int linesOut = 0;
        int blankRun = 0;
    };
    std::vector<KeptBlank> keptBlanks_;
    std::string rawLine_;
    // The bytes appendCharsUntil copies as they are, for the stops and case it
    // was last asked for.
    const std::array<bool, 256>* runStops_ = nullptr;
    bool runUpper_ = false;
    ByteRun runPlain_;
};

} // namespace tamrin
