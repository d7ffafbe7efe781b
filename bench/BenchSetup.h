#pragma once
// A benchmark whose setup failed would measure something else: it stops.
#include "platform/StoreError.h"

#include <cstdio>
#include <cstdlib>

namespace tamrin::bench {

inline void requireOk(StoreError rc, const char* what)
{
    if (rc == err::Ok)
        return;
    std::fprintf(stderr, "benchmark setup failed: %s, rc=%d\n", what, static_cast<int>(rc));
    std::abort();
}

} // namespace tamrin::bench
