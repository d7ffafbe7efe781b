#pragma once
// The loop every element's constructor runs over its content.
#include "master/parser/SGMLParser.h"
#include "master/tree/Tag.h"

namespace tamrin {

// With keepText, the text in front of each tag becomes a child of this
// element; without, it is dropped (table structure holds no text of its own).
// Each start tag within the nesting limit goes to onStart(n), which reads the
// child and says whether it made one. The first end tag ends the element,
// whichever element it names. Returns whether any text or child was made.
template <class OnStart>
bool Tag::readTagsToEnd(bool keepText, OnStart&& onStart)
{
    bool made = false;
    int start = 1;
    int n = 0;
    while (parser_->nextTag(start, n)) {
        if (!keepText)
            parser_->pendingText().clear();
        else if (flushPendingText())
            made = true;
        if (start) {
            if (keepText) ensureChildren();
            NestingGuard guard(*parser_);
            if (guard.ok && onStart(n)) made = true;
        }
        parser_->clearPending();
        if (!start) break;
    }
    return made;
}

} // namespace tamrin
