#pragma once
// The header fields of a master section that the parser's header pass fills
// and the header engine reads. The fields keep their record sizes; every
// copy into them is bounded.
namespace tamrin {

struct SectionHeaderFields {
    char englishTitle[241] = {};
    char frenchTitle[241] = {};
    char number[15] = {};
    char id[12] = {};
    char approvalDate[11] = {};
    char issueDate[11] = {};
};

// The private/public filter of a run and the counts of what it skipped.
struct ParserRunOptions {
    static constexpr int kCounters = 30;
    enum { SkippedParagraphs = 3, SkippedSubParagraphs = 8, SkippedSpecNotes = 13, SkippedInlineOptions = 18 };
    int filter = 0; // 0 all, 1 private only, 2 public only
    int skipped[kCounters] = {};
};

// Option bits of the parser: rewrite rules of the SGML writer and the
// article-title replacement. All off unless a caller turns them on.
namespace ParserOptionFlags {
inline constexpr int RepEngineer = 1; // options naming the engineer become the representative forms
inline constexpr int CleanOption = 2; // redundant empty options become soft fillers
inline constexpr int ReplArticle = 4; // article-title replacement
} // namespace ParserOptionFlags

} // namespace tamrin
