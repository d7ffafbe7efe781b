#pragma once
// Internal to low/.
// What only low/ may see.
struct Hidden {
    static constexpr int kValue = 1;
};
