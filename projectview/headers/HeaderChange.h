#pragma once
// The project's side of the header window: whether an edit may start, the
// texts a change collects, and a header change or resize applied to every
// line-format section of the project, each becoming a new version under one
// undoable checkpoint.
#include "sectiontext/headers/HdrTexts.h"
#include "store/project/Codenum.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamrin {

class ChkPoint;
class RixPIO;
class ViewRefresher;

class HeaderChange {
public:
    struct Result {
        int stored = 0;                                  // new versions stored (the checkpoint's count)
        std::vector<std::pair<codenum, codenum>> versions; // old and new code of each
        bool failed = false;
        // The new version of code, or code when it has none.
        codenum successorOf(codenum code) const;
    };

    HeaderChange(RixPIO& store, ChkPoint* checkpoints, int slot);
    virtual ~HeaderChange() = default;

    // 1 when no section of the project is open for editing; else shows
    // string 260 with their count and answers 0.
    int countOpenSections() const;

    // A text change: begin (code 250), the texts (1 P, 5 Dt, 6 P2), then apply (251).
    void begin();
    void setText(int code, std::string_view text, bool changed);
    bool pending() const { return pending_.has_value(); }
    Result applyChange(ViewRefresher* views);
    // The project's layout applied to every section (code 248).
    Result applyResize(ViewRefresher* views);

protected:
    // The project's header merged into the open section; a seam for tests.
    virtual bool mergeHeader(codenum code, const HdrTexts* texts, bool resize);

private:
    Result apply(bool resize, const HdrTexts* texts, ViewRefresher* views);
    int sectionsToChange() const;

    RixPIO& store_;
    ChkPoint* checkpoints_;
    int slot_;
    std::optional<HdrTexts> pending_;
};

} // namespace tamrin
