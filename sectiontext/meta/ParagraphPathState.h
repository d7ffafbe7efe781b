#pragma once
// What a walk over a section's units keeps to tell a unit's paragraph path:
// the article number of the last title and the numbers of the paragraphs
// that lead to the unit. The numbers are views of the walked units' texts.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class ParagraphPathState {
public:
    static constexpr std::size_t kMaxPath = 28;

    void clear()
    {
        title_ = {};
        haveTitle_ = false;
        specNoteSinceParagraph_ = false;
        paragraphs_.clear();
    }
    void title(std::string_view articleNumber)
    {
        title_ = articleNumber;
        haveTitle_ = true;
        paragraphs_.clear();
        specNoteSinceParagraph_ = false;
    }
    void paragraph(int level, std::string_view number)
    {
        while (!paragraphs_.empty() && paragraphs_.back().level >= level) paragraphs_.pop_back();
        paragraphs_.push_back({level, number});
        specNoteSinceParagraph_ = false;
    }
    void specNote() { specNoteSinceParagraph_ = true; }
    // "1.3.2.1", ".0" after a spec note past the last paragraph, or
    // "SPEC.NOTE.at.header" for a spec note before any article; at most 28 characters.
    void writePath(std::string& path) const
    {
        if (specNoteSinceParagraph_ && !haveTitle_) {
            path = "SPEC.NOTE.at.header";
        } else {
            path.assign(title_);
            for (const Level& p : paragraphs_) path += p.number;
            if (specNoteSinceParagraph_) path += ".0";
        }
        if (path.size() > kMaxPath) path.resize(kMaxPath);
    }

private:
    std::string_view title_;
    bool haveTitle_ = false;
    bool specNoteSinceParagraph_ = false;
    struct Level {
        int level;
        std::string_view number;
    };
    std::vector<Level> paragraphs_;
};

} // namespace tamrin
