#pragma once
// Structured (SGML) section texts on their way out of the store: the head
// patch of a template section and the conversion to line text by the master
// parser.
#include "master/parser/SectionHeaderFields.h"
#include "platform/StoreError.h"
#include "sectiontext/headers/HdrTexts.h"

#include <string>

namespace tamrin {

struct SectionStatisticsArea;

// Only the start of a text holds the head the patch looks for.
inline constexpr std::size_t kSgmlHeadWindow = 425;

// Writes the template's titles, number, ID and approval date into the head of
// text; returns the change of length. Texts are escaped with the master's own
// entities and the ID keeps only [0-9A-Z], so no header text can change the markup.
int patchSgmlHead(std::string& text, const HdrTexts& texts);

// Converts the SGML in text to line text without the parser's format line.
// With wantOutput the result replaces text; without it the parser still runs
// (header fields, statistics, summaries). A non-empty text that gives no line
// text, or a parser failure, is ConversionFailed and leaves text unchanged.
StoreError convertStructuredText(std::string& text, ParserRunOptions& options, int language, bool wantOutput,
                                 int numberFormat);

// The statistics of the last section a structured read went through (the
// section filter dialog shows them beside the parser's summaries).
SectionStatisticsArea& lastStructuredStatistics();

// The number-format option of the settings: 1 compact, 2 expanded when it
// fits, 3 expanded.
int settingsNumberFormat();

} // namespace tamrin
