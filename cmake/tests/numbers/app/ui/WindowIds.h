#pragma once
// A table may spell its numbers.
inline int named(int id)
{
    switch (id) {
    case 32812: return 1;
    default: return 0;
    }
}
