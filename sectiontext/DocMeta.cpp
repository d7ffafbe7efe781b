/*
 * Strips the 0xB8 marks from a record's text, moving the cursor back to the start, and keeps type
 * in step with the element code.
 */
#include "sectiontext/DocMeta.h"

#include "sectiontext/DocMetaType.h"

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

void DocMeta::setCode(int code)
{
    elementCode = code;
    type = metaTypeOf(code);
}

} // namespace tamrin
