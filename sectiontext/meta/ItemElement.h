#pragma once
// Metadata items: one per distinct thing found in a section (a referenced
// section number, a standard number, a searched text, a standards-summary
// entry), each with its occurrences in order of finding.
#include "sectiontext/meta/SRTItemInstanceList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tamrin {

class ItemElement {
public:
    ItemElement() = default;
    ItemElement(const ItemElement&) = delete;
    ItemElement& operator=(const ItemElement&) = delete;
    virtual ~ItemElement();

    virtual ItemKind elementKind() const { return ItemKind::Item; }
    // The text the item is filed under; empty for the base kind.
    virtual std::string key() const { return {}; }
    // The text the maps sort items by.
    virtual std::string_view compareText() const { return {}; }
    // A new item of the same class with every field copied and its own copy
    // of each occurrence.
    virtual std::unique_ptr<ItemElement> clone() const;

    void assign(const ItemElement& other) { copyFrom(other); }
    // Copies the counters (and, in the subclasses, their fields) and replaces
    // the occurrences by copies of the other's, made by their kind.
    virtual void copyFrom(const ItemElement& other);

    // Appends an occurrence that the item owns, making the list on first use.
    SRTItemInstance& addOccurrence(std::unique_ptr<SRTItemInstance> occurrence);
    SRTItemInstanceList* occurrences() const { return occurrences_.get(); }

    std::uint16_t occurrenceCount = 0;
    std::uint16_t paragraphHits = 0;
    std::uint16_t noteHits = 0;
    std::uint8_t titleHits = 0;
    std::uint8_t rewriteState = 0;  // bit 0 number (or hit) rewritten, bit 1 title rewritten
    int firstPart = 0;
    // Set: the item's end deletes its occurrences. Clear: they stay with the
    // meta records that hold them.
    bool ownsOccurrences = true;

protected:
    void copyItemFields(const ItemElement& other);

private:
    std::unique_ptr<SRTItemInstanceList> occurrences_;
};

// A field record of section number and title, as the reports keep them.
struct SectionKeyRecord {
    char number[15] = {};
    char title[141] = {};
};
static_assert(sizeof(SectionKeyRecord) == 156);

class RefIDElem : public ItemElement {
public:
    RefIDElem() = default;
    explicit RefIDElem(std::string_view number);

    // The key of a section number as found: hard spaces (0xB0) as blanks, cut
    // to the 14 characters of the field.
    static std::string keyFor(std::string_view number);

    ItemKind elementKind() const override { return ItemKind::RefID; }
    std::string key() const override { return std::string(numberText()); }
    std::string_view compareText() const override { return numberText(); }
    std::unique_ptr<ItemElement> clone() const override;
    void copyFrom(const ItemElement& other) override;

    std::string_view numberText() const;
    void setNumber(std::string_view text);
    void setNewNumber(std::string_view text);
    void setTitle(std::string_view text);
    void setNewTitle(std::string_view text);

    std::uint8_t titleReplaced = 0;
    char number[15] = {};
    char newNumber[16] = {};
    char title[141] = {};     // ANSI
    char newTitle[141] = {};
};

class StdNoElem : public ItemElement {
public:
    static constexpr std::size_t kNumberSize = 60;

    StdNoElem() = default;
    StdNoElem(std::uint8_t organisation, std::string_view designationNumber);

    // The key of a standard number: the organisation byte as three digits,
    // then the number cut to its field. Filing and key() both use it, so a
    // key looked up before the item exists is the key the item gives.
    static std::string keyFor(std::uint8_t organisation, std::string_view designationNumber);

    ItemKind elementKind() const override { return ItemKind::StdNo; }
    std::string key() const override { return keyFor(organisation, numberText()); }
    std::string_view compareText() const override { return numberText(); }
    std::unique_ptr<ItemElement> clone() const override;
    void copyFrom(const ItemElement& other) override;

    std::string_view numberText() const;
    void setNumber(std::string_view text);

    std::uint8_t spare = 0;
    std::uint8_t parsed = 0;
    std::uint8_t organisation = 0;
    std::uint8_t fallbackOrganisation = 255;
    char designationNumber[kNumberSize + 1] = {};
    std::uint8_t spare2 = 0;
};

class TxStrElem : public ItemElement {
public:
    TxStrElem() = default;
    explicit TxStrElem(std::string_view text);

    // The key of a hit text: cut to the 80 characters of the field.
    static std::string keyFor(std::string_view text);

    ItemKind elementKind() const override { return ItemKind::TxStr; }
    std::string key() const override { return std::string(textView()); }
    std::string_view compareText() const override { return textView(); }
    std::unique_ptr<ItemElement> clone() const override;
    void copyFrom(const ItemElement& other) override;

    std::string_view textView() const;
    void setText(std::string_view t);

    std::uint16_t spare = 0;
    char text[81] = {};           // ANSI, at most 80 characters
    std::string replacementText;
};

class StandSummElem : public ItemElement {
public:
    StandSummElem() = default;
    explicit StandSummElem(std::string_view keyText);

    // The key of a designation: cut to the 60 characters of the field.
    static std::string keyFor(std::string_view designation);

    ItemKind elementKind() const override { return ItemKind::StandSumm; }
    std::string key() const override { return std::string(keyView()); }
    std::string_view compareText() const override { return keyView(); }
    std::unique_ptr<ItemElement> clone() const override;
    void copyFrom(const ItemElement& other) override;

    std::string_view keyView() const;
    void setKey(std::string_view t);

    char keyText[61] = {};
    std::uint8_t spare = 0;
    std::uint8_t organisation = 255;
    int bracketKind = 0;   // 0 none, 1 blank before, 2 '-', 3 hard space 0xB0
    char bracketParts[3][13] = {};
};

} // namespace tamrin
