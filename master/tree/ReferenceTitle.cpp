/*
 * Answers where a title may be captured: the text run an element ends with, and the newest
 * reference whose title field is empty.
 */
#include "master/tree/ReferenceTitle.h"

namespace tamrin {

const Text* lastText(const Tag& element)
{
    const BackList* c = element.children();
    return c && !c->empty() && c->back().isText() ? c->back().text.get() : nullptr;
}

RefIDElem* lastReferenceWithoutTitle(Para& p)
{
    CListRefIDElement& refs = p.references();
    if (refs.empty()) return nullptr;
    RefIDElem* last = refs.at(refs.size() - 1);
    return last->title[0] ? nullptr : last;
}

} // namespace tamrin
