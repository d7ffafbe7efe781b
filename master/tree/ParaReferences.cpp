// Reference capture of a paragraph: section references and standard
// designations found in its text are filed in the section's maps.
#include "master/tree/Para.h"

#include "master/parser/AsciiCase.h"
#include "platform/FixedField.h"
#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/standards/StandardsOrgTable.h"

namespace tamrin {

namespace {

// The organisation code byte of the first member whose canonical name starts
// the bracket source; 255 when none does.
std::uint8_t organisationByte(std::string_view source)
{
    for (int row = 0; row < StandardsOrgTable::kRowCount; ++row) {
        const StandardsOrgRow& r = StandardsOrgTable::row(row);
        for (int m = 0; m < 4; ++m) {
            const StandardsOrgMember& member = r.members[static_cast<std::size_t>(m)];
            if (member.orgClass < 0 || member.name.empty() || member.name.size() > source.size()) continue;
            if (equalsNoCase(source.substr(0, member.name.size()), member.name))
                return static_cast<std::uint8_t>(m * 64 + row);
        }
    }
    return 255;
}

struct BracketSplit {
    std::string key;
    std::string part; // upper-cased; empty when there is none
    int kind = 0;
};

// A designation with a short bracketed part ("CSA A23.1 [2019]") is filed
// under the text before the bracket; the part is kept separately.
BracketSplit splitBracket(std::string_view designation)
{
    BracketSplit s;
    std::string_view key = designation;
    const auto open = designation.find('[');
    if (open != std::string_view::npos && open > 4) {
        const auto close = designation.find(']', open + 1);
        if (close != std::string_view::npos && close - open - 1 <= 12) {
            s.part = toOemUpper(designation.substr(open + 1, close - open - 1));
            const auto before = static_cast<unsigned char>(designation[open - 1]);
            s.kind = before == 0xB0 ? 3 : before == ' ' ? 1 : before == '-' ? 2 : 0;
            key = designation.substr(0, s.kind ? open - 1 : open);
        }
    }
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    s.key = toOemUpper(key);
    return s;
}

// The slot of part among the entry's bracket parts, storing it in the first
// free slot (the last one when all are taken).
int bracketSlot(StandSummElem& e, std::string_view part)
{
    constexpr int kSlots = 3;
    for (int i = 0; i < kSlots; ++i) {
        auto& slot = e.bracketParts[i];
        if (!slot[0]) {
            copyToField(slot, part);
            return i;
        }
        if (fieldText(slot) == part) return i;
    }
    copyToField(e.bracketParts[kSlots - 1], part);
    return kSlots - 1;
}

} // namespace

RefIDElem* Para::recordReference(int mapIndex, std::string_view key, int position, Tag* element, bool firstPart)
{
    CMapStringToReferenceID* map = maps_ ? maps_->referenceMap(mapIndex) : nullptr;
    if (!map) return nullptr;
    const std::string path = numberText();
    RefIDElem* item = map->lookup(RefIDElem::keyFor(key));
    if (item) {
        ++item->occurrenceCount;
    } else {
        auto made = std::make_unique<RefIDElem>(key);
        made->occurrenceCount = 1;
        made->firstPart = firstPart ? 1 : 0;
        item = made.get();
        map->setAt(*item);
        maps_->referenceItems[static_cast<std::size_t>(mapIndex)].push_back(std::move(made));
    }
    auto occurrence = std::make_unique<RefIDItemInstance>();
    copyToField(occurrence->path, path);
    if (position) occurrence->paragraphPosition = position;
    occurrence->paragraphElement = element;
    item->addOccurrence(std::move(occurrence));
    return item;
}

std::uint32_t Para::recordStandard(std::string_view designation, std::string_view bracketSource, bool firstPart)
{
    const std::uint8_t code = organisationByte(bracketSource);
    const BracketSplit split = splitBracket(designation);
    if (!maps_) return 0;
    CMapStringToStandSummary& summary = maps_->standards;
    int slot = 0;
    StandSummElem* item = summary.lookup(StandSummElem::keyFor(split.key));
    if (item) {
        if (!split.part.empty()) slot = bracketSlot(*item, split.part);
        ++item->occurrenceCount;
    } else {
        auto made = std::make_unique<StandSummElem>(split.key);
        made->organisation = code;
        made->bracketKind = split.kind;
        copyToField(made->bracketParts[0], split.part);
        made->occurrenceCount = 1;
        made->firstPart = firstPart ? 1 : 0;
        item = made.get();
        summary.setAt(*item);
        maps_->standardItems.push_back(std::move(made));
    }
    // Never 0: the slot is stored one up.
    return static_cast<std::uint32_t>(code) << 16 | static_cast<std::uint32_t>(split.kind) << 8 |
           static_cast<std::uint32_t>(slot + 1);
}

} // namespace tamrin
