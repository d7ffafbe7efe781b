// Fuzz target: the master parser on hostile SGML. Reads the input into an
// element tree, lays it out under a filter, lists the
// event stream, and runs the header pass. Entity references are expanded in
// place and behind held text, and their lengths checked against the rule. A
// text read as its one-line layout must be what laying it out gives.
#include "master/driver/ParserListing.h"
#include "master/parser/CharacterEntities.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"
#include "master/tree/Tag.h"

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A reference: '&', not a blank or a '.' after it, and a ';' 3 to 9 bytes on.
void checkEntities(const std::string& text)
{
    constexpr std::size_t npos = std::string::npos;
    std::vector<std::size_t> nextSemi(text.size() + 1, npos);
    for (std::size_t i = text.size(); i-- > 0;) nextSemi[i] = text[i] == ';' ? i : nextSemi[i + 1];
    for (std::size_t pos = text.find('&'); pos != npos; pos = text.find('&', pos + 1)) {
        std::size_t length = 0;
        if (pos + 1 < text.size() && text[pos + 1] != ' ' && !(pos + 2 < text.size() && text[pos + 2] == '.')) {
            const std::size_t semi = nextSemi[pos + 1];
            if (semi != npos && semi - pos >= 3 && semi - pos <= 9) length = semi - pos + 1;
        }
        if (tamrin::entityReferenceAt(text, pos) != length) std::abort();
    }
    std::string inPlace = text;
    tamrin::expandEntitiesFrom(inPlace, 0, nullptr);
    std::string behind = "held";
    tamrin::expandEntities(behind, text, nullptr);
    if (behind.compare(4, npos, inPlace) != 0) std::abort();
}

// The input's first bytes as a text, read and laid out from the same engine
// state: a paragraph start pending or not, per the first byte.
void checkRenderedText(std::string_view input)
{
    const tamrin::Text text{input.substr(0, std::min<std::size_t>(input.size(), 600))};
    const bool pending = !input.empty() && (input[0] & 1) != 0;
    const auto prepare = [&](tamrin::SGMLParser& p) {
        tamrin::ParaDef& pd = p.engine().push();
        if (!pending) return;
        pd.markLabel = std::string(input.substr(0, 5));
        pd.spaceBefore = 1;
        pd.startPending = 1;
    };
    tamrin::SGMLParser read, plain;
    prepare(read);
    prepare(plain);
    tamrin::LineRecord record(tamrin::LayoutEngine::kAdvanceCells);
    tamrin::layoutIntoBuffer(plain, text, record, tamrin::headerOnlyCallback);
    if (tamrin::renderedText(read, text) != tamrin::recordText(record)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000) return 0;
    const std::string sgml(reinterpret_cast<const char*>(data), size);
    checkEntities(sgml);
    checkRenderedText(sgml);
    tamrin::SGMLParser parser;
    // One layout per input keeps the replay short under ASan; the input's
    // length picks the language and the private/public filter.
    parser.runOptions().filter = static_cast<int>(size % 3);
    tamrin::testing::convertLines(parser, sgml, static_cast<int>(size & 1));
    parser.setInputBuffer(sgml.data(), sgml.size());
    if (parser.startInput()) tamrin::listEvents(parser);
    parser.closeInputs();
    parser.setInputBuffer(sgml.data(), sgml.size());
    parser.readBufferHeader();
    return 0;
}
