#include "master/tree/ReferenceTitle.h"

namespace tamrin {

std::string_view trimmedView(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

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
