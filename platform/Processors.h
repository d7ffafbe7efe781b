#pragma once
// The processors this process may run on: its affinity mask, so that a run
// under taskset or in a limited container counts only what it is given.
#include <sched.h>

#include <thread>

namespace tamrin {

inline unsigned processorsToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    const unsigned known = std::thread::hardware_concurrency();
    return known ? known : 1;
}

} // namespace tamrin
