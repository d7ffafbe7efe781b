#pragma once
// The related-sections report: which sections each chosen section cites,
// which cited sections are not in the project, which citations the cited
// section does not return, and who cites each cited section.
#include "projectview/reports/ReportText.h"

#include <string>

namespace tamrin {

class CListRefIDElement;
class CompileMetaDataReferences;
class RixPIO;

// A section's block: its heading, then one line per section number it cites
// in the pass's sorted order (the separator is added by the caller).
void formatRelatedSectionsBlock(std::string& block, const CListRefIDElement& section,
                                const CompileMetaDataReferences& pass);

// Builds the report of the slot's sections (language 1 English, 2 French, 3
// both) into lines; false, with lines untouched, when nothing is cited.
bool buildRelatedSectionsReport(RixPIO& store, int slot, int language, bool mastersOnly, ReportLines& lines);

// Builds and shows the report, or says there is nothing to report.
void xrefRelatedSectionsReport(RixPIO& store, int slot, int language, bool mastersOnly);

} // namespace tamrin
