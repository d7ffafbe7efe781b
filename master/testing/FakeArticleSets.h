#pragma once
// Article-title sets for tests: title lookups answered from a table of rows
// (found through the 1998 index only), and the articles they were asked to
// record kept as "number english / french".
#include "master/driver/ArticleReplacement.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin::testing {

class FakeArticleSets : public ArticleTitleLookup {
public:
    std::map<std::string, ArticleTitleRow> rows1998;
    std::vector<std::string> recorded;

    std::optional<ArticleTitleRow> seekSF1998(std::string_view title) override
    {
        const auto it = rows1998.find(std::string(title));
        if (it == rows1998.end()) return std::nullopt;
        return it->second;
    }
    std::optional<ArticleTitleRow> seekSF2008(std::string_view) override { return std::nullopt; }
    std::optional<ArticleTitleRow> seekSF1998Para(std::string_view, std::string_view) override { return std::nullopt; }
    void recordArticle(std::string_view number, const ArticleTitlePair& a) override
    {
        recorded.push_back(std::string(number) + " " + a.english + " / " + a.french);
    }
};

} // namespace tamrin::testing
