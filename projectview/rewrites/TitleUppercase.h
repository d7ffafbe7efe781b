#pragma once
// Upper-casing a section's title: in its header block, in the title lines of
// its text, or both; for the current section as one undoable command, and
// the per-section work of the project-wide command.
#include "platform/StoreError.h"
#include "projectview/operations/UppercaseTitles.h"
#include "store/project/Codenum.h"

#include <functional>

namespace tamrin {

class ChkPoint;
class RixPIO;
class ViewRefresher;

inline constexpr StoreError kNoTitleChange = -92;

// Choices: 0 both, 1 the header's title only, 2 the title lines only.
using TitleChoiceDialog = std::function<bool(int& choice)>;

// 0 when a title changes (unless checkOnly, the new version is then stored
// and fresh names it), kNoTitleChange when nothing would, or the store's error.
StoreError uppercaseTitleInSection(RixPIO& store, ChkPoint* checkpoints, ViewRefresher* views, codenum code,
                                   int choice, bool checkOnly, codenum& fresh);

// The current section's command: asks, checks, stores under one checkpoint.
// The result of the rewrite, or kNoTitleChange (nothing shown) / err::Cancelled.
StoreError uppercaseSectionTitles(RixPIO& store, ChkPoint& checkpoints, ViewRefresher* views, codenum code,
                                  const TitleChoiceDialog& ask);

// The project command's dialog and per-section work over the store.
class StoreTitleWork final : public TitleWork {
public:
    StoreTitleWork(RixPIO& store, ChkPoint* checkpoints, ViewRefresher* views, TitleChoiceDialog ask)
        : store_(store), checkpoints_(checkpoints), views_(views), ask_(std::move(ask))
    {
    }
    bool askChoice(int& choice) override { return ask_ && ask_(choice); }
    int uppercaseTitleInSection(codenum code, int choice, bool testOnly, codenum& fresh) override
    {
        return tamrin::uppercaseTitleInSection(store_, checkpoints_, views_, code, choice, testOnly, fresh);
    }

private:
    RixPIO& store_;
    ChkPoint* checkpoints_;
    ViewRefresher* views_;
    TitleChoiceDialog ask_;
};

} // namespace tamrin
