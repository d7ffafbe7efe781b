#pragma once
// In-place edits, searches and field splitting on text held in std::string.
// Positions are byte offsets; negative positions count as 0. Searches return
// -1 when nothing is found. The no-case forms fold case by the tables of the
// text's code page: OEM for section text, ANSI for search texts and keys.
#include "sectiontext/lineformat/AnsiCase.h"

#include <string>
#include <string_view>

namespace tamrin {

// An empty text changes nothing; a position past the end pads with blanks first.
void insertText(std::string& s, int position, std::string_view text);
// Nothing at or past the end; a negative count or one past the end deletes to the end.
void deleteRange(std::string& s, int position, int count);
void replaceRange(std::string& s, int position, int count, std::string_view text);

int findCharFrom(std::string_view s, char ch, int start);
int findTextFrom(std::string_view s, std::string_view text, int start);
int findTextNoCase(std::string_view s, std::string_view text, int start, CodePage page = CodePage::Oem);

// Replaces the first occurrence of oldText, or all of them with all set; the
// search resumes after the inserted text. Returns the number of replacements
// (0 for an empty oldText, which has no occurrence).
int replaceAllText(std::string& s, std::string_view oldText, std::string_view newText, bool all);
// As replaceAllText, with occurrences found in a lower-cased copy taken before
// the first replacement.
int replaceAllTextNoCase(std::string& s, std::string_view oldText, std::string_view newText, bool all,
                         CodePage page = CodePage::Oem);

// Field index (from 0) of s split at delimiter; empty when out of range.
std::string getField(std::string_view s, char delimiter, int index);
// 1 + the number of non-overlapping delimiters (an empty string has one field).
int countFields(std::string_view s, char delimiter);
int countFields(std::string_view s, std::string_view delimiter);

} // namespace tamrin
