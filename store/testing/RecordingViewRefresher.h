#pragma once
// A project view that records every refresh it is asked for.
#include "store/undo/ViewRefresher.h"

#include <vector>

namespace tamrin::fakes {

class RecordingViewRefresher final : public ViewRefresher {
public:
    struct Refresh {
        bool keepScroll;
        int sort;
    };
    std::vector<Refresh> refreshes;
    void refreshViews(bool keepScroll, int sort) override { refreshes.push_back({keepScroll, sort}); }
};

} // namespace tamrin::fakes
