#pragma once
// A section opened for a project-wide search or rewrite: its line text, the
// number and title its header gives, and its record list.
#include "platform/StoreError.h"
#include "sectiontext/meta/MyMetaList.h"
#include "store/project/Codenum.h"

#include <memory>
#include <string>

namespace tamrin {

class RixPIO;
struct FindTextSettings;

struct SearchedSection {
    std::string text;   // as opened, format line first
    std::string number; // from the header, spaced
    std::string title;  // from the header, ANSI
    bool french = false; // the section's language bit
    std::unique_ptr<MyMetaList> list; // none when the text cannot hold what is looked for
};

class ChkPoint;

// The open text of a section the store has opened (empty for an edit's working file).
std::string openSectionText(RixPIO& store, codenum code);

// Ends a rewrite's checkpoint: committed with the versions stored, discarded
// when none was, so that a run that stored nothing leaves the history as it was.
void closeRewriteCheckpoint(ChkPoint& checkpoints, int slot, int position, int stored);

// language: 0 English, 1 French, 2 both; converted: a structured master read
// as line text. keepOpen leaves the section open for a rewrite (released on
// failure); else it is released. With mayHold, a text that cannot hold its
// find text is not read further (no header texts, no record list). -75 when
// the header does not parse. A search that only reads the texts may hand in
// a list kept from section to section (keptList): the records are built into
// it without attribute texts, and it comes back as out.list.
StoreError openSearchedSection(RixPIO& store, codenum code, int language, bool converted, bool keepOpen,
                               SearchedSection& out, const FindTextSettings* mayHold = nullptr,
                               std::unique_ptr<MyMetaList>* keptList = nullptr);

} // namespace tamrin
