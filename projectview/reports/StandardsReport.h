#pragma once
// The referenced-standards report: the standards the chosen sections cite,
// where and in which edition, the current edition by the standards database,
// who cites each standard, and which citations are older than the current one.
#include "projectview/reports/ReportText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

class CDAOTechStandardsSet;
class CListStdNoElement;
class CompileMetaDataReferences;
class RixPIO;
template <class Section>
class CSuperStandRefIDTxStrList;
struct CListStandardNumElement;

// The organisation's name, a blank and the designation, in the form the
// standard is printed in (hard spaces as blanks unless hardSpaces).
std::string standardDesignationText(std::uint8_t organisation, std::string_view designation, bool hardSpaces = false);

// A section's standards block: one line per cited standard with where and
// with which revision it is cited (the separator is added by the caller).
void formatStandardsBlock(std::string& block, const CompileMetaDataReferences& pass);

// One standard's entry of the cited-standards list into entry; returns the
// number of citing sections (0: the entry is left out).
int formatCitedStandardEntry(std::string& entry, const CListStandardNumElement& standard);

// Builds the report of the slot's sections (language 1 English, 2 French, 3
// both) into lines, looking each standard up once in standards (none, or
// one that cannot be opened: no database facts). False when nothing is cited.
bool buildReferencedStandardsReport(RixPIO& store, int slot, int language, bool mastersOnly,
                                    CDAOTechStandardsSet* standards, ReportLines& lines);

// Builds and shows the report with the application's standards database, or
// says there is nothing to report.
void xrefReferencedStandardsReport(RixPIO& store, int slot, int language, bool mastersOnly);

} // namespace tamrin
