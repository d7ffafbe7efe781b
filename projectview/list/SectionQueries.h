#pragma once
// Questions the project window asks the store about one section that the
// store answers only through its per-group tables.
#include "store/project/RixPIO.h"

namespace tamrin {

// Newer versions recorded for a section (0-2).
int successorCount(RixPIO& store, codenum code);
// The newer version recorded first for a section; kNoSection when none.
codenum firstSuccessor(RixPIO& store, codenum code);
// Whether the section is handed to an editor: its working file or open text
// is held by the store (stands for the editing document until the editing
// bridge keeps documents of its own).
bool openInEditingDocument(RixPIO& store, codenum code);
// The section that heads code's version chain: itself for a structured
// section or one without a base code.
codenum chainHead(RixPIO& store, codenum code);

} // namespace tamrin
