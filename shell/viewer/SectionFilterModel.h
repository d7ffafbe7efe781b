#pragma once
// What the section filter dialog and its two lists show of the structured
// section the store read last: the count table, the totals and the rows of
// the standards and section references, in English or French.
#include "master/tree/SectCon.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class SGMLParser;
struct ItemSummary;

// One standard or section reference of a summary (texts ANSI).
struct SummaryEntry {
    std::string text;    // designation or section number
    int designationKind = 0; // standards: 1, 2 or 3
    std::array<std::string, 3> shortTexts; // standards: bracketed parts
    std::string title;   // references
    bool inGeneral = false;
    int uses = 0;
};

struct SectionFilterData {
    SectionStatisticsArea statistics;
    int standardsFirst = 0, standardsSecond = 0;
    int referencesFirst = 0, referencesSecond = 0; // of the interface language
    std::vector<SummaryEntry> standards;
    std::vector<SummaryEntry> references;
    std::string number; // as the parser read it from the header (ANSI)
};

// The data the parser left for its last section, with the statistics kept
// by the store's structured read.
SectionFilterData filterDataFromParser(SGMLParser& parser, const SectionStatisticsArea& statistics, bool french);

// The same for the section the store's structured read went through last,
// from the program's parser (only the statistics without one).
SectionFilterData lastReadFilterData(bool french);

// A count as the dialogs show it: above 999 as 999, 0 as an empty cell.
QString countText(int value);
// "Filter structured section " and the number formatted by its length.
QString filterCaption(std::string_view number, bool french);
QString standardsCaption(std::string_view number, bool french);
QString referencesCaption(std::string_view number, bool french);

struct ListColumn {
    QString title;
    Qt::Alignment alignment;
    int width; // 0: fills the rest
};
std::vector<ListColumn> countColumns(bool french);
std::vector<ListColumn> summaryColumns(bool standards, bool french);

// The sixteen rows of the count table (six cells each).
std::vector<std::array<QString, 6>> countRows(const SectionStatisticsArea& statistics, bool french);
// The statics 1074-1079, in that order, and whether buttons 3 and 4 work.
struct FilterTotals {
    std::array<QString, 6> statics;
    bool standardsButton = false;
    bool referencesButton = false;
};
FilterTotals filterTotals(const SectionFilterData& data);
// The rows of the standards or references list (three cells each).
std::vector<std::array<QString, 3>> summaryRows(const std::vector<SummaryEntry>& entries, bool standards, bool french);

} // namespace tamrin
