#pragma once
// Building a project's List of Contents and storing it: as a new version of
// the List of Contents there is, or as a new section with its marks, under
// one checkpoint, so one Undo takes it back.
#include "store/project/Codenum.h"

namespace tamrin {

class ChkPoint;
class DivisionTitles;
class RixPIO;
class ViewRefresher;

struct LocRequest {
    int slot = 0;
    int language = 3;        // 1 English, 2 French, 3 both
    bool mastersOnly = false;
    bool forPrinting = false; // a retired List of Contents for a print run
    int numberForm = 3;       // the widest section-number form of the project (1, 3, 4, 5)
};

// The code of the stored List of Contents; kNoSection when nothing was
// stored (a refusal, a failure, or nothing changed). titles and views may be absent.
codenum buildListOfContents(RixPIO& store, ChkPoint& checkpoints, const LocRequest& request, DivisionTitles* titles,
                            ViewRefresher* views);

} // namespace tamrin
