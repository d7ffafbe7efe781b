#pragma once
// Parts, numbered paragraphs, sub-paragraphs and spec notes: one family that
// knows its place in the numbering, its titles and the statistics of what it
// holds. Elements inside a paragraph find it through their owner pointer.
#include "master/tree/SectionReferenceMaps.h"
#include "master/tree/Tag.h"
#include "sectiontext/meta/ItemLists.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tamrin {

class DeferredMeasures;

// The paragraph's place in the numbering: item k is the number at depth k
// (item 0 the PART number).
struct NumberingRecord {
    static constexpr int kItems = 10;
    int styleKind = 0;
    int depth = -1;
    std::array<int, kItems> items{};
    // Read only with the table-entry style: a body row (else a head row),
    // the row within its part and the entry's position, both from 1.
    int bodyRow = 0;
    int row = 0;
    int column = 0;
};

class Para : public Tag {
public:
    // Reads a paragraph-family element whose start tag was just returned.
    // parent is the enclosing paragraph (null at section level); the new
    // record copies `numbering` one level deeper with item `value`. maps:
    // where a section-level paragraph captures references (children use
    // their parent's).
    Para(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering, int value,
         SectionReferenceMaps* maps = nullptr);
    ~Para() override;

    std::string_view className() const override { return "Para"; }
    int tagFamily() const override { return 5; }
    void outputTo(int language, const OutputCallback& cb) override { outputParagraph(0, language, cb); }
    virtual void outputParagraph(int first, int language, const OutputCallback& cb);
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override;
    std::string numberText() const override;
    // The parser's current paragraph becomes this one's number.
    void noteCurrentParagraph() const;
    // Lays title which / 2 out for its texts (which & 1: read with change marks).
    void measureDeferred(int which) override;

    const NumberingRecord& numbering() const { return numbering_; }
    int depth() const { return numbering_.depth; }
    std::string shortNumber() const;
    int firstIndent() const;
    int nextIndent() const;
    int spaceBefore() const;

    const Text* englishTitle() const { return englishTitle_.get(); }
    const Text* englishMarkedTitle() const { return englishMarkedTitle_.get(); }
    const Text* frenchTitle() const { return frenchTitle_.get(); }
    const Text* frenchMarkedTitle() const { return frenchMarkedTitle_.get(); }
    void setTitles(const Text* english, const Text* french);
    // The title elements as read (the SGML writer puts them back).
    const PooledVector<std::unique_ptr<Tag>>& titleElements() const { return titles_; }

    int partNumber() const { return partNumber_; }
    const SectionStatistics* statisticsBlock() const override { return &block_; }
    SectionStatistics& block() { return block_; }

    // State while the paragraph's content is being read.
    int readingLanguage() const { return readingLanguage_; }
    void setReadingLanguage(int language) { readingLanguage_ = language; }
    int actionDepth() const { return actionDepth_; }
    void raiseActionDepth() { ++actionDepth_; }
    void lowerActionDepth()
    {
        if (actionDepth_ > 0) --actionDepth_;
    }
    bool referencePending() const { return referencePending_; }
    void setReferencePending(bool on) { referencePending_ = on; }
    bool readingTitle() const { return readingTitle_; }
    bool insertMarks() const { return insertMarks_; }
    bool deleteMarks() const { return deleteMarks_; }
    void setInsertMarks() { insertMarks_ = true; }
    void setDeleteMarks() { deleteMarks_ = true; }

    // Reference capture. The items belong to the section's maps; the
    // paragraph lists the section references found in it.
    SectionReferenceMaps* referenceMaps() const { return maps_; }
    CListRefIDElement& references() { return references_; }
    const CListRefIDElement& references() const { return references_; }
    const PooledVector<std::uint32_t>& standardOccurrences() const { return standardOccurrences_; }
    void addStandardOccurrence(std::uint32_t value) { standardOccurrences_.push_back(value); }
    // Files one occurrence of section number `key` in map mapIndex (0
    // English, 1 French); null when there is no such map.
    RefIDElem* recordReference(int mapIndex, std::string_view key, int position, Tag* element, bool firstPart);
    // Files one citation of a standard designation in the section's standards
    // summary; 0 when there is none, else a non-zero token of the entry.
    std::uint32_t recordStandard(std::string_view designation, std::string_view bracketSource, bool firstPart);

protected:
    struct NoContent {}; // selects the constructor that leaves the reading to the subclass
    Para(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering, int value,
         SectionReferenceMaps* maps, NoContent);

    // The numbering record with the Word-API style kind set.
    NumberingRecord styled(int kind) const
    {
        NumberingRecord r = numbering_;
        r.styleKind = kind;
        return r;
    }
    const Text* titleIn(int language) const { return language == 1 ? frenchTitle_.get() : englishTitle_.get(); }

private:
    void readContent();
    void readTitle(int number);
    bool keepChild(std::unique_ptr<Para> child);
    // Titles whose texts were left to the layout are laid out now.
    void measureNow();

    NumberingRecord numbering_;
    int partNumber_ = 0;
    int readingLanguage_ = 2;
    bool referencePending_ = false;
    int actionDepth_ = 0;
    SectionReferenceMaps* maps_ = nullptr;
    CListRefIDElement references_;
    PooledVector<std::uint32_t> standardOccurrences_;
    PooledVector<std::unique_ptr<Tag>> titles_;
    bool readingTitle_ = false;
    bool insertMarks_ = false;
    bool deleteMarks_ = false;
    int deferredTitles_ = 0;               // titles whose texts are left to the layout
    DeferredMeasures* deferred_ = nullptr; // where they wait
    std::unique_ptr<Text> englishTitle_, englishMarkedTitle_, frenchTitle_, frenchMarkedTitle_;
    SectionStatistics block_;
};

class Part : public Para {
public:
    Part(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering, int value,
         SectionReferenceMaps* maps = nullptr)
        : Para(parser, number, parent, numbering, value, maps) {}
    std::string_view className() const override { return "Part"; }
    void outputParagraph(int first, int language, const OutputCallback& cb) override;
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override;
};

class SubPara : public Para {
public:
    SubPara(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering, int value,
         SectionReferenceMaps* maps = nullptr)
        : Para(parser, number, parent, numbering, value, maps) {}
    std::string_view className() const override { return "SubPara"; }
    void outputTo(int language, const OutputCallback& cb) override;
    void outputParagraph(int, int language, const OutputCallback& cb) override { outputTo(language, cb); }
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override;
};

class SpecNote : public Para {
public:
    // kind: 0 SpecNote, 1 sndesc, 2 snenv, 3 snsuppor, 4 infosht
    SpecNote(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering, int kind,
             SectionReferenceMaps* maps = nullptr)
        : Para(parser, number, parent, numbering, 0, maps), kind_(kind) {}
    std::string_view className() const override { return "SpecNote"; }
    void outputParagraph(int first, int language, const OutputCallback& cb) override;
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override;
    int noteKind() const { return kind_; }

private:
    int kind_;
};

// The dotted number of a numbering record ("GENERAL" and the like at depth 0).
std::string numberTextOf(const NumberingRecord& numbering);
// The same text written over out (its storage reused).
void writeNumberText(const NumberingRecord& numbering, std::string& out);
// A sub-paragraph's short label: ".N " with its item, at most 99.
std::string shortNumberOf(int item);

// Builds the paragraph-family element for element number n (PART, para,
// SubPara, spec notes); null for other numbers.
std::unique_ptr<Para> makeParagraph(SGMLParser& parser, int n, Para* parent, const NumberingRecord& numbering,
                                    int value, SectionReferenceMaps* maps = nullptr);

} // namespace tamrin
