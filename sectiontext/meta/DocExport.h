#pragma once
// The export pass framework. A DocExport walks a section's line text, decides
// what each line, character and attribute is, and calls its virtual operations
// in a fixed order; a subclass only says what text each call produces. The base
// class produces no text (its character translation is empty).
#include "sectiontext/meta/DEList.h"
#include "sectiontext/meta/DocStrs.h"
#include "sectiontext/meta/LinkSpan.h"
#include "sectiontext/lineformat/RixParser.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class RixDataLinePair;

// Attribute values of the attribute characters: '*' bold, '_' underline, '%' both.
inline constexpr unsigned char AttrPlain = 0, AttrBold = 1, AttrUnderline = 2, AttrBoldUnderline = 3;
unsigned char attributeValue(char attributeCharacter);
// Where a header line's page number starts: the first digit after the first
// "PAGE " (the word in any case) and any blanks after it; npos when there is
// no such word or no digit follows it.
std::size_t pageNumberPosition(std::string_view text);

// Borrows a spare string for the length of a scope and hands it back with
// the room it grew; a nested borrower finds the spare taken and starts empty.
class KeptBuffer {
public:
    explicit KeptBuffer(std::string& spare) : spare_(spare), text(std::move(spare)) { text.clear(); }
    ~KeptBuffer() { spare_ = std::move(text); }
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;

private:
    std::string& spare_;

public:
    std::string text;
};

class DocExport : public RixParser {
public:
    static constexpr int kAttributeStackSize = 12;

    DocExport(int formatKindA, int formatKindB, int outputOptions);
    ~DocExport() override;
    DocExport(const DocExport&) = delete;
    DocExport& operator=(const DocExport&) = delete;

    // Back to the state after construction, with the given second-format flag.
    // Output and element lists made so far are freed.
    void reset(int secondFormat);

    // The direct export of the attached line text; 0 when it has no first line.
    int exportDirect(int readFirst);

    void startElement(int code, int contentClass);
    void dropEmptyElement();
    // Builds one output line from text and attribute characters and finishes it.
    void genStrings(std::string_view text, std::string_view attributes, std::string& out, int softBreakFlag,
                    char padCharacter, RixDataLinePair* extra, const LinkSpans* links = nullptr);
    // Closes an element: hard break, end of element text, end mark.
    virtual void closeElement(int markCode);
    bool padMode() const { return wrapMode && joinContinuationLines; }

    // Saving element-text attributes: refused (false) when the stack is full.
    bool pushAttribute(unsigned char attribute);
    // 0 when the stack is empty.
    unsigned char popAttribute();

    // Recognisers on the reader's current line.
    bool isSpecNoteAt(int position) const;
    bool isNumberOrNoteAt(int position) const;
    bool isParagraphStart(int column) const;
    int isArticleNumber(int partDigit, long* last = nullptr) const;

    // The virtual operations, in their fixed order.
    virtual void emitText(std::string& out, std::string_view attributes, RixDataLinePair* extra);
    virtual int appendLine(std::string& out);
    virtual void beginDocument() {}
    virtual void endDocument() {}
    virtual void pageSetup() {}
    virtual std::string trailerText() { return {}; }
    virtual int emitLine(std::string& out, std::string_view text, std::string_view attributes, int hasAttributes);
    virtual void headerLine(std::string& /*text*/, int /*hasAttributes*/) {}
    virtual int trailingSpace(std::string& /*out*/) { return 0; }
    virtual void beforeFooter() {}
    virtual void afterFooter() {}
    virtual void blankLine();
    virtual void layoutSwitch(int /*layout*/) {}
    virtual void beginElement(int /*code*/, int /*first*/) {}
    virtual void endOfSection(std::string& /*out*/) {}
    virtual std::string translateChar(unsigned char /*character*/) { return {}; }
    // Appends a character's output text; exporters with a table override it
    // so that no string is made for every character.
    virtual void appendChar(std::string& out, unsigned char character) { out += translateChar(character); }
    // Appends a run of plain characters of one attribute, as appendChar would one by one.
    virtual void appendChars(std::string& out, std::string_view text)
    {
        for (char c : text)
            appendChar(out, static_cast<unsigned char>(c));
    }
    // Appends the characters of text up to the first byte marked in stops, as
    // appendChars would; returns how many it took. An exporter that finds its
    // own escapes on the way overrides it, so that a run is read once.
    virtual std::size_t appendCharsUntil(std::string& out, std::string_view text, const std::array<bool, 256>& stops);
    virtual unsigned char changeAttributes(std::string& /*out*/, unsigned char /*previous*/,
                                           unsigned char /*next*/, int /*flush*/)
    {
        return 0;
    }
    virtual void beginMark(std::string& /*out*/, int /*markCode*/) {}
    virtual void beginElementText(std::string& /*out*/, unsigned char /*attribute*/, int /*code*/) {}
    virtual unsigned char endElementText(std::string& /*out*/, unsigned char /*attribute*/) { return 255; }
    virtual int endMark(std::string& /*out*/, int /*markCode*/) { return 0; }
    virtual void beginChangeMark() {}
    virtual void endChangeMark() {}
    virtual void finishLineText(std::string& /*out*/) {}
    virtual void attributesChanged(std::string& /*out*/, unsigned char /*attribute*/) {}
    virtual void lineBreakHook(std::string& /*out*/, int /*lineNumber*/) {}
    virtual void indent(std::string& /*out*/, int /*width*/) {}
    virtual void softBreak(std::string& /*out*/) {}
    virtual void hardBreak(std::string& /*out*/) {}
    virtual void lineBreak(std::string& out) { hardBreak(out); }
    virtual void partHeadingHook(std::string& /*out*/) {}
    virtual void partTitleFormat(std::string& /*out*/) {}
    virtual void endParagraph() {}
    virtual void blankParagraph(int /*code*/) {}
    virtual void numberText(int /*pageNumber*/, std::string& /*out*/) {}
    virtual std::string anchorTemplate() { return anchorText; }
    virtual int finishText(std::string& /*out*/) { return 0; }
    // An element's lines once the element is done, for exporters that set
    // streamElements.
    virtual void elementDone(const DocStrs& /*group*/) {}
    // Marked spans carried beside the text: each exporter writes its own markup.
    virtual void beginLink(std::string& /*out*/, const LinkSpan& /*span*/) {}
    virtual void endLink(std::string& /*out*/, const LinkSpan& /*span*/) {}

    int secondFormat = 0;
    unsigned char french = 0;
    int outputOptions = 0;
    std::string workText;
    int suppressNextLine = 0;
    int blankLinesToSkip = 0;
    int wrapMode = 1;
    int joinContinuationLines = 1;
    int headerLineCount = 0;
    int omitSectionEnd = 1;
    int blankRun = 0;
    std::string anchorText;
    std::array<unsigned char, kAttributeStackSize> attributeStack{};
    int attributeDepth = 0;
    std::vector<int> rtfIndents;
    int linesOut = 0;
    std::string tablePrefix;
    int layoutState = 0;
    int currentElement = -26;
    std::unique_ptr<DEList> output;
    // When set, each line handed over goes straight into this text, followed
    // by a newline, in place of the output list: a page written out whole
    // needs no list of its lines.
    std::string* outputText = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<DocStrs>>> elements;
    DocStrs* currentStrings = nullptr;
    // An exporter that only writes the element groups out, in order, sets
    // streamElements: each finished group goes to elementDone and its room is
    // used for the next element, so that no group is made per element. The
    // element's number and text are noted from its lines (for the reports)
    // only while noteElementText is set.
    bool streamElements = false;
    bool noteElementText = true;
    // genStrings builds each line straight into the text it goes to, where
    // the exporter names one (lineTarget); false builds every line apart and
    // hands it over (the plain path).
    bool buildLinesInPlace = true;

private:
    void resetFields();
    void startStreamedElement(int code, int contentClass);
    // The pieces of the direct export (one per kind of unit).
    void directHeader();
    void directBody();
    void directClassify(bool rightPartOnly);
    void directPartHeading();
    void directTitle();
    // leadLevel: lead text beside a title, a paragraph of that level without a number.
    void directParagraphs(int leadLevel = 0);
    void directTableLine();
    void directLineElement(int code);
    void directSectionEnd();
    void directFooter();
    int paragraphLevel() const;
    void emitParagraphLine(std::string& t, int level, bool first);

    // Spare line buffer of genStrings, kept so that the room it grew is
    // reused by the next line.
    std::string lineScratch_;

protected:
    // What appendLine does with a line, for a line that is not in a string of
    // its own; returns 0 when the line was suppressed or empty.
    int handOver(std::string_view line);
    // The text a line genStrings is making would be appended to whole, once
    // made, or null. An exporter names one only where the hooks genStrings
    // calls append to the string they are given and nothing else (trailingSpace
    // excepted), emitText is this class's, and finishText, if called for the
    // line, would leave it as it is.
    virtual std::string* lineTarget() { return nullptr; }
    // Ends a line made in lineTarget() from start on, as handing it over would
    // (this one for outputText): 0 when it was suppressed or empty and is gone.
    virtual int endLineInPlace(std::size_t start);
    // Spare buffers of the unit being written (borrowed with KeptBuffer) and
    // of a line's text and attributes, kept the same way.
    std::string unitScratch_;
    std::string textScratch_;
    std::string attributeScratch_;
};

} // namespace tamrin
