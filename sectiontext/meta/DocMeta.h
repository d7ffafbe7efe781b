#pragma once
// One structural unit of a section (header, PART heading, article title,
// paragraph or spec note, run of table lines, blank line, footer) with its
// number split from its text and its lines joined by "<br>".
#include "sectiontext/meta/LinkSpan.h"
#include "sectiontext/meta/SRTItemInstanceList.h"

#include <cstddef>
#include <memory>
#include <string>

namespace tamrin {

class DocMeta {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // A section's list makes and frees a record for every unit: each thread
    // keeps the blocks of freed records (a few thousand at most) for the next
    // ones, instead of asking the general allocator for each.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Drops every continuation mark (0xB8) from the text; 1 when there was one.
    int removeContinuationMarks();
    void setCode(int code);
    // A copy of the unit (number, texts, codes, status, links to other
    // records) without the occurrences filed on it.
    std::unique_ptr<DocMeta> copyUnit() const;
    void resetCursors() { textCursor = attributeCursor = 0; }
    // Back to a new record's state, keeping the room of its texts (a field
    // added below is reset there too).
    void reuse();
    // Files an occurrence, already held by its item, on one of this record's
    // lists (references, standards or textHits), making the list on first use.
    void attachOccurrence(std::unique_ptr<SRTItemInstanceList>& list, SRTItemInstance& occurrence);

    int type = 0;
    int elementCode = 0;
    // 0 whole lines, 1 left column, 3 numbered paragraph of formats 1 and 2,
    // 4 numbered paragraph of format 0 and unnumbered lines.
    int layoutMode = 0;
    int compareStatus = 0;
    unsigned char numberGap = 0;
    std::size_t match = npos;          // index of the matched record in the other version's list
    const DocMeta* alternate = nullptr; // a parallel text's record, owned by its own list
    // The occurrences found in this record by the reference and search
    // passes. Each occurrence is owned by its item; these lists only hold
    // them, and take over those an item leaves behind (see SRTItemInstanceList).
    std::unique_ptr<SRTItemInstanceList> references;
    std::unique_ptr<SRTItemInstanceList> standards;
    std::unique_ptr<SRTItemInstanceList> textHits;
    std::string number;
    std::string numberAttributes;
    std::string text;
    std::size_t textCursor = 0;
    std::string attributeText;
    std::size_t attributeCursor = 0;
    // Marked spans of text (offsets into text), kept beside it, never as markup in it.
    LinkSpans links;
    // The bytes of the stored text the unit was read from ([sourceBegin, sourceEnd),
    // records and their line ends), so that a writer can keep what no pass changed.
    // npos on records that were not read from a text.
    std::size_t sourceBegin = npos;
    std::size_t sourceEnd = npos;
    // How a paragraph was stored: the blanks after its number (-1 unknown) and
    // whether its lines were plain lines indented with blanks.
    int numberBlanks = -1;
    bool plainLines = false;
};

} // namespace tamrin
