#pragma once
// Upper-casing the titles of a project's plain sections as one undoable
// command. The dialog and the work on one section are given by the caller
// (the title dialog and the section rewrite live with their own windows).
#include "store/project/Codenum.h"

namespace tamrin {

class ChkPoint;
class RixPIO;
class ViewRefresher;

class TitleWork {
public:
    virtual ~TitleWork() = default;
    // The dialog: false when cancelled; choice receives the user's choice.
    virtual bool askChoice(int& choice) = 0;
    // 0 when the title changes (with testOnly nothing is stored; else the new
    // version is stored and fresh receives it), -92 when nothing changes,
    // another StoreError on failure.
    virtual int uppercaseTitleInSection(codenum code, int choice, bool testOnly, codenum& fresh) = 0;
};

// Marks the slot's plain sections whose titles change (language 1 English,
// 2 French, any other both), stores each as a new version under one
// checkpoint, auto-saves when the project does, and refreshes. Returns the
// number of titles changed.
int uppercaseProjectTitles(RixPIO& store, ChkPoint& checkpoints, int slot, int language, TitleWork& work,
                           ViewRefresher* views);

} // namespace tamrin
