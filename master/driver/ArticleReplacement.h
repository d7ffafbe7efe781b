#pragma once
// Replacing the titles, text or paragraphs of articles found in a table of
// article titles. Nothing in the program switches it on; it is kept whole so
// that the option can be offered. The table is reached only through a lookup
// whose implementation binds the article text as query parameters.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "master/tree/SectionReferenceMaps.h"
#include "master/tree/Tag.h"

namespace tamrin {

class Para;


struct ArticleTitleRow {
    long id = 0;        // identifies the row; a row replaces once
    int kind = 0;       // 1 retitle, 2 replace the text, 3 replace paragraphs
    bool active = false;
    bool foundBy1998 = false;
    std::string text, englishTitle, frenchTitle;
};

class ArticleTitleLookup {
public:
    virtual ~ArticleTitleLookup() = default;
    virtual std::optional<ArticleTitleRow> seekSF1998(std::string_view title) = 0;
    virtual std::optional<ArticleTitleRow> seekSF2008(std::string_view title) = 0;
    virtual std::optional<ArticleTitleRow> seekSF1998Para(std::string_view title, std::string_view paragraph) = 0;
    // Keeps a section's article (its titles as read) for the caller's record.
    virtual void recordArticle(std::string_view /*sectionNumber*/, const ArticleTitlePair& /*article*/) {}
};

// Rows already used in this run: a later match of the same row deletes the
// duplicate article or paragraph; another row still replaces.
using ReplacedRows = std::set<long>;

// Replaces or deletes the article at index `at` of `siblings` (the list that
// holds it). Log lines go to `log` when given.
void replaceArticles(ReplacedRows& replaced, ArticleTitleLookup& lookup, std::vector<std::string>* log,
                     BackList& siblings, std::size_t at);

// Walks the articles of a section body (the PARTs among its children) as
// listed in `maps`: each is recorded by `sets` unless the section number (no
// blanks or dots) begins with "00" or "01"; with `replace` each then goes
// through replaceArticles. An article deleted there leaves the list.
void processSectionArticles(Tag& body, SectionReferenceMaps& maps, std::string_view number, ArticleTitleLookup& sets,
                            bool replace, ReplacedRows& replaced, std::vector<std::string>* log);

} // namespace tamrin
