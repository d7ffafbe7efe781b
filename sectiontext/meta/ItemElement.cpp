/*
 * Keeps item texts in fixed-width fields and copies items together with their occurrences. Each
 * subclass cuts its text to the field's width in keyFor, so a key can be made before the item
 * exists. clone makes an empty item of the class and fills it through copyFrom, which copies the
 * subclass's fields and then has the base copy the counters and duplicate the occurrences.
 * ownsOccurrences decides whether an item's end or refill deletes its occurrences or only lets go
 * of them.
 */
#include "sectiontext/meta/ItemElement.h"

#include "platform/FixedField.h"

#include <algorithm>
#include <charconv>

namespace tamrin {
namespace {

// Copies other into self when it is of the same class; the map and summary
// code only ever copies between items of one kind.
template <class T>
const T* sameKind(const ItemElement& other)
{
    // Null for another class; the copyFrom overrides then leave their own fields as they are and
    // still copy the base part.
    return dynamic_cast<const T*>(&other);
}

template <class T>
std::unique_ptr<ItemElement> cloneOf(const T& item)
{
    auto copy = std::make_unique<T>();
    copy->copyFrom(item);
    return copy;
}

} // namespace

ItemElement::~ItemElement()
{
    // The argument is true when the occurrences belong to the meta records, so the list lets go of
    // them without deleting. ItemList::clear may lower the flag just before it deletes an item.
    if (occurrences_) occurrences_->clear(!ownsOccurrences);
}

std::unique_ptr<ItemElement> ItemElement::clone() const
{
    auto copy = std::make_unique<ItemElement>();
    copy->copyFrom(*this);
    return copy;
}

SRTItemInstance& ItemElement::addOccurrence(std::unique_ptr<SRTItemInstance> occurrence)
{
    if (!occurrences_) occurrences_ = std::make_unique<SRTItemInstanceList>(this);
    return occurrences_->append(std::move(occurrence));
}

void ItemElement::copyItemFields(const ItemElement& other)
{
    occurrenceCount = other.occurrenceCount;
    paragraphHits = other.paragraphHits;
    noteHits = other.noteHits;
    titleHits = other.titleHits;
    rewriteState = other.rewriteState;
    firstPart = other.firstPart;
}

void ItemElement::copyFrom(const ItemElement& other)
{
    // Without this test a self-copy would clear the very occurrences it is about to read.
    if (&other == this) return;
    copyItemFields(other);
    // The old occurrences go under the old flag; only then is the flag set, since the copies made
    // below belong to this item.
    if (occurrences_) occurrences_->clear(!ownsOccurrences);
    occurrences_.reset();
    ownsOccurrences = true;
    if (!other.occurrences_) return;
    occurrences_ = std::make_unique<SRTItemInstanceList>(this);
    // An occurrence whose copy() gives null is left out, while occurrenceCount keeps the other
    // item's figure, so the two can differ.
    for (SRTItemInstance* o : *other.occurrences_)
        if (auto c = o->copy()) occurrences_->append(std::move(c));
}

// --- RefIDElem

RefIDElem::RefIDElem(std::string_view number)
{
    setNumber(number);
}

std::string RefIDElem::keyFor(std::string_view number)
{
    std::string key(number.substr(0, sizeof RefIDElem::number - 1));
    // Numbers that differ only in hard or plain blanks share one key. One byte replaces one, so
    // the cut to 14 still holds.
    std::replace(key.begin(), key.end(), static_cast<char>(0xB0), ' ');
    return key;
}

std::string_view RefIDElem::numberText() const { return fieldText(number); }
// Going through keyFor keeps the stored number in step with the lookup key; the new number is
// passed on with its hard spaces unchanged.
void RefIDElem::setNumber(std::string_view text) { copyToField(number, keyFor(text)); }
void RefIDElem::setNewNumber(std::string_view text) { copyToField(newNumber, text); }
void RefIDElem::setTitle(std::string_view text) { copyToField(title, text); }
void RefIDElem::setNewTitle(std::string_view text) { copyToField(newTitle, text); }

std::unique_ptr<ItemElement> RefIDElem::clone() const { return cloneOf(*this); }

void RefIDElem::copyFrom(const ItemElement& other)
{
    if (const auto* o = sameKind<RefIDElem>(other); o && o != this) {
        titleReplaced = o->titleReplaced;
        std::copy(std::begin(o->number), std::end(o->number), number);
        std::copy(std::begin(o->newNumber), std::end(o->newNumber), newNumber);
        std::copy(std::begin(o->title), std::end(o->title), title);
        std::copy(std::begin(o->newTitle), std::end(o->newTitle), newTitle);
    }
    ItemElement::copyFrom(other);
}

// --- StdNoElem

StdNoElem::StdNoElem(std::uint8_t org, std::string_view number) : organisation(org)
{
    setNumber(number);
}

std::string StdNoElem::keyFor(std::uint8_t org, std::string_view number)
{
    char digits[3];
    const auto r = std::to_chars(digits, digits + 3, static_cast<unsigned>(org)); // 0-255 fits
    const std::size_t n = static_cast<std::size_t>(r.ptr - digits);
    // The fixed width keeps code and number apart: code 1 with "23" gives "00123" and code 12 with
    // "3" gives "0123", where without the zeros both would be "123".
    std::string key(3 - n, '0'); // the code right-aligned in three digits
    key.append(digits, n);
    key.append(number.substr(0, kNumberSize));
    return key;
}

std::string_view StdNoElem::numberText() const { return fieldText(designationNumber); }
// Hard spaces are not turned into blanks as in RefIDElem, so two spellings that differ in them
// give two keys.
void StdNoElem::setNumber(std::string_view text) { copyToField(designationNumber, text); }

std::unique_ptr<ItemElement> StdNoElem::clone() const { return cloneOf(*this); }

void StdNoElem::copyFrom(const ItemElement& other)
{
    if (const auto* o = sameKind<StdNoElem>(other); o && o != this) {
        spare = o->spare;
        parsed = o->parsed;
        organisation = o->organisation;
        fallbackOrganisation = o->fallbackOrganisation;
        std::copy(std::begin(o->designationNumber), std::end(o->designationNumber), designationNumber);
        spare2 = o->spare2;
    }
    ItemElement::copyFrom(other);
}

// --- TxStrElem

TxStrElem::TxStrElem(std::string_view t)
{
    setText(t);
}

std::string TxStrElem::keyFor(std::string_view t)
{
    return std::string(t.substr(0, sizeof TxStrElem::text - 1));
}

std::string_view TxStrElem::textView() const { return fieldText(text); }
void TxStrElem::setText(std::string_view t) { copyToField(text, t); }

std::unique_ptr<ItemElement> TxStrElem::clone() const { return cloneOf(*this); }

void TxStrElem::copyFrom(const ItemElement& other)
{
    if (const auto* o = sameKind<TxStrElem>(other); o && o != this) {
        spare = o->spare;
        std::copy(std::begin(o->text), std::end(o->text), text);
        replacementText = o->replacementText;
    }
    ItemElement::copyFrom(other);
}

// --- StandSummElem

StandSummElem::StandSummElem(std::string_view k)
{
    setKey(k);
}

std::string StandSummElem::keyFor(std::string_view designation)
{
    return std::string(designation.substr(0, sizeof StandSummElem::keyText - 1));
}

std::string_view StandSummElem::keyView() const { return fieldText(keyText); }
void StandSummElem::setKey(std::string_view t) { copyToField(keyText, t); }

std::unique_ptr<ItemElement> StandSummElem::clone() const { return cloneOf(*this); }

void StandSummElem::copyFrom(const ItemElement& other)
{
    if (const auto* o = sameKind<StandSummElem>(other); o && o != this) {
        std::copy(std::begin(o->keyText), std::end(o->keyText), keyText);
        spare = o->spare;
        organisation = o->organisation;
        bracketKind = o->bracketKind;
        // All three parts are copied as whole 13-byte arrays whatever bracketKind says, so none of
        // the target's old text remains.
        for (int i = 0; i < 3; ++i) std::copy(std::begin(o->bracketParts[i]), std::end(o->bracketParts[i]), bracketParts[i]);
    }
    ItemElement::copyFrom(other);
}

} // namespace tamrin
