#pragma once
// What every cross-reference report does per section: the walk over the
// chosen sections, loading a section's header facts and record list, and
// running the reference pass over it.
#include "platform/StoreError.h"
#include "sectiontext/meta/ItemLists.h"
#include "sectiontext/meta/MyMetaList.h"
#include "store/project/Codenum.h"

#include <functional>
#include <memory>
#include <string>

namespace tamrin {

class CompileMetaDataReferences;
class HDRUtils;
class RixPIO;
struct HdrLayout;

// The header does not parse.
inline constexpr StoreError kHeaderUnreadable = -75;

// The sections a report reads, in the store's order: ordinary entries of the
// language (1 English, 2 French, 3 both) that are neither retired nor a List
// of Contents; with mastersOnly the unedited structured masters, else the
// line-format sections at any level.
std::vector<codenum> reportSections(RixPIO& store, int slot, int language, bool mastersOnly);

// The section's record list, with its number and title filed in the one
// element given. language: 0 English, 1 French, 2 both. 0, the open's
// StoreError, or -75 when the header does not parse; the section is
// released in every case.
StoreError loadSectionMetadata(RixPIO& store, codenum code, std::unique_ptr<MyMetaList>& list,
                               CListRefIDElement* references, CListStdNoElement* standards, int language,
                               bool mastersOnly);

// The occurrences the pass files stay with the list's records: keep the list
// until the elements are gone.
// Runs the reference pass over the list into the element given, then
// appends the element's block (written by writeBlock, which sees the pass
// and its sorted maps) and the separator to block.
void compileSectionReferences(MyMetaList& list, std::string& block, CListRefIDElement* references,
                              CListStdNoElement* standards,
                              const std::function<void(const CompileMetaDataReferences&, std::string&)>& writeBlock);

// Sets a header engine up for a layout: its language (0 English, 1 French,
// 2 none preset), the layout's type and kind, and its cells.
void prepareHeaderEngine(HDRUtils& engine, int language, const HdrLayout& layout);

// A section opened by the store, released on every path; its open text.
class OpenedSection {
public:
    OpenedSection(RixPIO& store, codenum code) : store_(store), code_(code) {}
    ~OpenedSection();
    OpenedSection(const OpenedSection&) = delete;
    OpenedSection& operator=(const OpenedSection&) = delete;
    const std::string& text() const;

private:
    RixPIO& store_;
    codenum code_;
};

// The loader's language code (0 English, 1 French, 2 both) of a command's (1, 2, 3).
int loaderLanguage(int language);

} // namespace tamrin
