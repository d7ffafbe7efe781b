/*
 * Looks up the articles of a section in a title table and, as the row found demands, retitles
 * them, replaces their text or deals with them paragraph by paragraph. processSectionArticles goes
 * through the listed articles, finds the list that holds each one and passes it to
 * replaceArticles, which changes the tree in place. The set of replaced row ids is shared over the
 * calls: the first match of a text row replaces, and a later match deletes. Since articles can be
 * destroyed on the way, pointers to them have to be checked afterwards.
 */
#include "master/driver/ArticleReplacement.h"

#include "master/layout/LayoutEngine.h"
#include "master/tree/Para.h"
#include "sectiontext/util/BlankTrim.h"

#include <algorithm>

namespace tamrin {

namespace {

// Raises a to z, then lowers the accent names again, because entity names are case sensitive:
// "&eacute;" becomes "&EACUTE;" and then "&Eacute;", which keeps the capital letter but a valid
// name.
std::string upperKeepingEntities(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    for (std::string_view name : {"ACUTE;", "GRAVE;"}) {
        for (std::size_t p = s.find(name); p != std::string::npos; p = s.find(name, p + name.size()))
            for (std::size_t k = 0; k < name.size() - 1; ++k) s[p + k] = static_cast<char>(s[p + k] + 32);
    }
    return s;
}

// Only a to z count as small letters, so an empty title or one made of digits also passes as
// capitals.
bool allCapitals(std::string_view s)
{
    return std::none_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

void note(std::vector<std::string>* log, std::string line)
{
    if (log) log->push_back(std::move(line));
}

// Destroys the whole former content, nested elements included, and leaves a single text node.
// Pointers into the old children are invalid afterwards.
void setContent(Para& article, const std::string& text)
{
    BackList* children = article.children();
    if (!children) return;
    children->clear();
    children->push_back(TreeChild{nullptr, std::make_unique<Text>(std::string_view(text))});
}

// The paragraph's text as one line in English, or empty when it is longer
// than a lookup key may be.
std::string paragraphText(Tag& p)
{
    LineRecord work(LayoutEngine::kAdvanceCells);
    layoutIntoBuffer(p, work, 0, headerOnlyCallback);
    return std::string(trimBlanks(recordText(work)));
}

} // namespace

void replaceArticles(ReplacedRows& replaced, ArticleTitleLookup& lookup, std::vector<std::string>* log,
                     BackList& siblings, std::size_t at)
{
    if (at >= siblings.size()) return;
    auto* article = dynamic_cast<Para*>(siblings[at].tag.get());
    if (!article || !article->englishTitle()) return;
    const std::string title(article->englishTitle()->view());
    std::optional<ArticleTitleRow> row = lookup.seekSF1998(title);
    // A row found by the first lookup is marked here. One found by the second counts only if the
    // lookup itself has set foundBy1998, as the test below demands it of both.
    if (row) row->foundBy1998 = true;
    else row = lookup.seekSF2008(title);
    if (!row || !row->active || row->kind == 0 || !row->foundBy1998) return;

    const bool capitals = allCapitals(title);
    std::string english = row->englishTitle, french = row->frenchTitle;
    // Kind 3 is left out because its titles may still come from another row; they are raised
    // further down, once that row is chosen.
    if (capitals && row->kind != 3) {
        english = upperKeepingEntities(english);
        french = upperKeepingEntities(french);
    }
    const std::string number = article->numberText();
    const auto retitle = [&] {
        const Text e{std::string_view(english)}, f{std::string_view(french)};
        article->setTitles(&e, &f);
    };
    const auto removeArticle = [&] {
        note(log, "REPL_ARTICLE: para " + number + " - IGNORE replacement of article '" + title + "' with '" + english +
                      "' - delete it");
        // This destroys the article, so the log line is made first and nothing may use the article
        // pointer after it. The following siblings move down by one index.
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
    };

    if (row->kind == 1) {
        retitle();
        note(log, "REPL_ARTICLE: para " + number + " - replace article '" + title + "' with '" + english + "' and text");
        return;
    }
    if (row->kind == 2) {
        // Only kinds 2 and 3 consult the set; a row of kind 1 can retitle any number of articles.
        if (replaced.count(row->id)) return removeArticle();
        retitle();
        setContent(*article, row->text);
        replaced.insert(row->id);
        note(log, "REPL_ARTICLE: para " + number + " - replace article '" + title + "' with '" + english + "'");
        return;
    }
    // Kind 3: paragraph by paragraph.
    BackList* children = article->children();
    if (!children) return;
    struct Found {
        std::size_t index;
        std::string text;
        ArticleTitleRow row;
    };
    // The indexes stay valid through the replacing loop below, since setContent changes what is
    // inside a paragraph and not the article's own list.
    std::vector<Found> found;
    std::size_t paragraphs = 0;
    for (std::size_t k = 0; k < children->size(); ++k) {
        Tag* p = (*children)[k].tag.get();
        if (!dynamic_cast<Para*>(p)) continue;
        ++paragraphs;
        const std::string text = paragraphText(*p);
        if (text.size() > 80) continue;
        if (auto r = lookup.seekSF1998Para(title, text)) found.push_back({k, text, *r});
    }
    // The article is replaced as a whole only if each of its paragraphs had a match. With three
    // paragraphs and two matches, the two are treated singly and the third stays.
    if (paragraphs > 0 && found.size() == paragraphs) {
        if (replaced.count(row->id)) return removeArticle();
        // The row filed under "NONE" supplies the titles and text for the whole article; without
        // one the article's own row does. The id remembered is the article row's in both cases.
        std::optional<ArticleTitleRow> whole = lookup.seekSF1998Para(title, "NONE");
        const ArticleTitleRow& use = whole ? *whole : *row;
        english = capitals ? upperKeepingEntities(use.englishTitle) : use.englishTitle;
        french = capitals ? upperKeepingEntities(use.frenchTitle) : use.frenchTitle;
        retitle();
        setContent(*article, use.text);
        replaced.insert(row->id);
        note(log, "REPL_ARTICLE: para " + number + " - for article '" + title + "' replace entire article with '" +
                      english + "'");
        return;
    }
    std::vector<std::size_t> deleted;
    for (const Found& f : found) {
        if (replaced.count(f.row.id)) {
            note(log, "REPL_ARTICLE: para " + number + " - for article '" + title + "' IGNORE replacement of paragraph '" +
                          f.text + "' with '" + f.row.text + "' - delete it");
            deleted.push_back(f.index);
            continue;
        }
        if (auto* p = dynamic_cast<Para*>((*children)[f.index].tag.get())) setContent(*p, f.row.text);
        replaced.insert(f.row.id);
        note(log, "REPL_ARTICLE: para " + number + " - for article '" + title + "' replace paragraph '" + f.text +
                      "' with '" + f.row.text + "'");
    }
    // Deletes from the back so that the remaining indexes stay right: for 1 and 3, removing 1
    // first would move the paragraph at 3 to 2.
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
        children->erase(children->begin() + static_cast<std::ptrdiff_t>(*it));
}

namespace {

// The list that holds an article among the body's PARTs, and its index there.
bool findArticle(Tag& body, const Para* article, BackList*& siblings, std::size_t& at)
{
    BackList* parts = body.children();
    if (!parts) return false;
    for (TreeChild& part : *parts) {
        BackList* list = part.tag ? part.tag->children() : nullptr;
        if (!list) continue;
        for (std::size_t k = 0; k < list->size(); ++k) {
            // Elements are matched by address, and only among the direct children of each part;
            // deeper nesting is not searched.
            if ((*list)[k].tag.get() != article) continue;
            siblings = list;
            at = k;
            return true;
        }
    }
    return false;
}

} // namespace

void processSectionArticles(Tag& body, SectionReferenceMaps& maps, std::string_view number, ArticleTitleLookup& sets,
                            bool replace, ReplacedRows& replaced, std::vector<std::string>* log)
{
    const bool recorded = !number.starts_with("00") && !number.starts_with("01");
    for (std::vector<ArticleTitlePair>& list : maps.articles) {
        for (ArticleTitlePair& article : list) {
            if (!article.paragraph) continue;
            if (recorded) sets.recordArticle(number, article);
            BackList* siblings = nullptr;
            std::size_t at = 0;
            if (!replace || !findArticle(body, article.paragraph, siblings, at)) continue;
            replaceArticles(replaced, sets, log, *siblings, at);
            // If the list is now shorter than the index, or another element stands there, the
            // article was deleted. Its entry is cleared so that later readers of the maps do not
            // follow a dead pointer. The old pointer is only compared here.
            if (at >= siblings->size() || (*siblings)[at].tag.get() != article.paragraph) article.paragraph = nullptr;
        }
    }
}

} // namespace tamrin
