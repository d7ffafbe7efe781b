/*
 * Answers 1 to every line unread, and to one query.
 */
#include "master/layout/OutputCallback.h"

namespace tamrin {

int headerOnlyCallback(int code, const AttrCell*, int, int, int)
{
    if (code >= 'n') return code == query::HeaderOnly ? 1 : 0;
    return 1;
}

} // namespace tamrin
