/*
 * Turns the first text run directly inside a sup or sub element into character codes and hands the
 * result to the layout engine or the Word callbacks. Both output methods go through mappedText, so
 * they agree on the text, and neither emits anything when it is empty. The language is ignored.
 */
#include "master/tree/SubSuper.h"

#include "master/parser/ElementTable.h"
#include "master/parser/SGMLParser.h"
#include "sectiontext/util/BlankTrim.h"

namespace tamrin {

namespace {

constexpr std::string_view kSource = "0123456789-";
// Superscript 6 and 8 share 0xE8, as stored texts have them.
constexpr unsigned char kSuperscript[] = {0xE0, 0xE1, 0xFD, 0xFC, 0xE4, 0xE5, 0xE8, 0xE7, 0xE8, 0xE9, 0xE2};
// Indexed in step with kSource, so both tables must keep its order and its 11 entries; a subscript
// minus comes out as a blank.
constexpr unsigned char kSubscript[] = {0xAA, 0xA9, 0xA8, 0xA7, 0xA6, 0xA5, 0xA4, 0xAF, 0xAE, 0xAD, ' '};
constexpr char kDegree = static_cast<char>(0xF8);

} // namespace

std::string SubSuper::mappedText()
{
    const std::unique_ptr<Text> run = collectFirstText(*this, 0, 0, false);
    const std::string_view text = run->view();
    if (text.empty()) return {};
    const bool super = number_ == el::Sup;
    std::string out = "\xB6";
    if (super && text.find('o') != std::string_view::npos && trimBlanks(text).size() == 1) return out + kDegree;
    if (super && text.find('0') != std::string_view::npos && trimBlanks(text).size() == 1) {
        parser_->log().traceLine("   NOTE: SubSuper::outputTo - Found superscript '0', changed to 'o' (degree).");
        return out + kDegree;
    }
    // Superscript "10" gives the filler, 0xE1 and 0xE0; a lone "0" has already returned as a
    // degree sign. Blanks are dropped, so a run of blanks yields just the filler.
    for (const char c : text) {
        if (c == ' ') continue;
        const auto at = kSource.find(c);
        if (at == std::string_view::npos) {
            parser_->log().traceLine(std::string("   NOTE: SubSuper::outputTo - ") + (super ? "Superscript" : "Subscript") +
                                     " '" + c + "' not supported; using full-size.");
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(super ? kSuperscript[at] : kSubscript[at]));
        }
    }
    return out;
}

void SubSuper::outputTo(int, const OutputCallback& cb)
{
    const std::string text = mappedText();
    if (!text.empty()) layoutTextPiece(parser_->engine(), text, cb);
}

void SubSuper::outputToWordApi(int, const WordApiCallback& a, const WordApiCallback& b)
{
    const std::string text = mappedText();
    if (!text.empty()) callWordApi(a, b, nullptr, text.c_str(), 0);
}

} // namespace tamrin
