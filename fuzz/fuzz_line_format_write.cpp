// A section text through its meta list and back: written unchanged it must
// come back byte for byte; its HTML page must build, the same whether it
// reads its lines in place and its runs once or copies them and reads them
// twice, and written as text it must be its lines joined, the same whether
// they are built in the text or apart; after a find-and-replace
// (search and replacement taken from the input) the write-back must either
// succeed or refuse with nothing written. A table line's blanks turned into
// hard spaces the wide way must be what a byte loop makes of the input, and a
// header line's page number must be where a plain search finds it.
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/export/SectionHtmlPage.h"
#include "sectiontext/meta/UpdateMetaDataStrings.h"
#include "sectiontext/util/ByteScan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The page as it reads without its fast paths: each display line copied out,
// each run's stop found before the run is written, each element closed as the
// framework closes it.
struct PlainPage : tamrin::HTMLExport {
    explicit PlainPage(tamrin::MyMetaList& list) : HTMLExport(list) { copyDisplayLines = true; }
    std::size_t appendCharsUntil(std::string& out, std::string_view text, const std::array<bool, 256>& stops) override
    {
        return DocExport::appendCharsUntil(out, text, stops);
    }
    void closeElement(int markCode) override { DocExport::closeElement(markCode); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::string wide = text;
        std::string narrow = text;
        tamrin::replaceByte(wide.data(), wide.size(), ' ', '\xB0');
        std::replace(narrow.begin(), narrow.end(), ' ', '\xB0');
        if (wide != narrow) std::abort();
    }
    {
        // A header line's page number where a plain search finds it.
        std::string upper = text;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        std::size_t at = upper.find("PAGE ");
        if (at != std::string::npos) {
            at += 5;
            while (at < text.size() && text[at] == ' ') ++at;
            if (at == text.size() || text[at] < '0' || text[at] > '9') at = std::string::npos;
        }
        if (tamrin::pageNumberPosition(text) != at) std::abort();
    }
    auto list = tamrin::buildSectionMetaList(text);
    if (!list) return 0;
    if (tamrin::writeSectionText(text, *list).text != text) std::abort();
    {
        tamrin::HTMLExport page(*list);
        page.exportToList(0, 0);
        PlainPage plain(*list);
        plain.exportToList(0, 0);
        if (!(page.output->lines == plain.output->lines)) std::abort();
        const tamrin::SectionHtmlPage listed = tamrin::sectionHtmlPage(text);
        std::string joined;
        for (std::string_view line : listed.lines) (joined += line) += '\n';
        std::string written;
        std::string error;
        if (tamrin::appendSectionHtmlPage(text, written, error) != listed.ok || written != joined) std::abort();
        // Written as text with each line built apart and handed over.
        std::string apart;
        tamrin::HTMLExport apartPage(*list);
        apartPage.outputText = &apart;
        apartPage.buildLinesInPlace = false;
        apartPage.exportToList(0, 0);
        std::string inPlace;
        tamrin::HTMLExport inPlacePage(*list);
        inPlacePage.outputText = &inPlace;
        inPlacePage.exportToList(0, 0);
        if (apart != inPlace || inPlacePage.linesOut != apartPage.linesOut) std::abort();
    }
    tamrin::FindTextSettings settings;
    tamrin::copyToField(settings.findText, text.substr(text.size() - std::min<std::size_t>(text.size(), 3)));
    settings.keepCase = size % 2;
    tamrin::CListTxStrElement hits;
    {
        tamrin::CompileMetaDataStrings find(*list, &hits, nullptr, settings);
        find.exportToList(0, 1);
    }
    for (std::size_t k = 0; k < hits.size(); ++k) hits.at(k)->replacementText = text.substr(0, size % 200);
    tamrin::UpdateMetaDataStrings replace(*list, settings);
    replace.exportToList(0, 1);
    const tamrin::LineFormatWrite written = tamrin::writeSectionText(text, *list);
    if (!written.ok && !written.text.empty()) std::abort();
    return 0;
}
