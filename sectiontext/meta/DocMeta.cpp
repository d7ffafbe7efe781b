#include "sectiontext/meta/DocMeta.h"

#include "sectiontext/meta/DocMetaType.h"

#include <algorithm>

namespace tamrin {

int DocMeta::removeContinuationMarks()
{
    const auto mark = static_cast<char>(0xB8);
    if (text.find(mark) == std::string::npos) return 0;
    text.erase(std::remove(text.begin(), text.end(), mark), text.end());
    textCursor = 0;
    return 1;
}

void DocMeta::attachOccurrence(std::unique_ptr<SRTItemInstanceList>& list, SRTItemInstance& occurrence)
{
    if (!list) list = std::make_unique<SRTItemInstanceList>(SRTItemInstanceList::AttachedTo{this});
    list->attach(occurrence);
}

void DocMeta::reuse()
{
    // Field by field, as a new record has them; the strings keep their room.
    type = 0;
    elementCode = 0;
    layoutMode = 0;
    compareStatus = 0;
    numberGap = 0;
    match = npos;
    alternate = nullptr;
    references.reset();
    standards.reset();
    textHits.reset();
    number.clear();
    numberAttributes.clear();
    text.clear();
    textCursor = 0;
    attributeText.clear();
    attributeCursor = 0;
    links.clear();
    sourceBegin = npos;
    sourceEnd = npos;
    numberBlanks = -1;
    plainLines = false;
}

std::unique_ptr<DocMeta> DocMeta::copyUnit() const
{
    auto c = std::make_unique<DocMeta>();
    c->type = type;
    c->elementCode = elementCode;
    c->layoutMode = layoutMode;
    c->compareStatus = compareStatus;
    c->numberGap = numberGap;
    c->match = match;
    c->alternate = alternate;
    c->number = number;
    c->numberAttributes = numberAttributes;
    c->text = text;
    c->attributeText = attributeText;
    c->links = links;
    c->numberBlanks = numberBlanks;
    c->plainLines = plainLines;
    return c;
}

void DocMeta::setCode(int code)
{
    elementCode = code;
    type = metaTypeOf(code);
}

} // namespace tamrin
