/*
 * Gathers what a section's header window shows: the layout in use and the text of each cell.
 * readHeaderContent reads the stored section text, lets the store parse the header out of it,
 * takes the layout from HeaderLayoutModel and passes the fields to headerCellTexts. The layout has
 * to come before the fields are finished, because its type and the width of its number item shape
 * them.
 */
#include "projectview/headers/HeaderContent.h"

#include "platform/Services.h"
#include "platform/StoreError.h"
#include "platform/StringCatalog.h"
#include "projectview/headers/HeaderLayoutModel.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

namespace tamrin {

namespace {

constexpr std::size_t kHeaderBytes = 960;

// strnlen stops at the array's end, so a field filled to its last byte needs no terminator.
std::string field(const char* bytes, std::size_t size)
{
    return codePages().oemToAnsiText(std::string_view(bytes, strnlen(bytes, size)));
}

template <std::size_t N>
std::string field(const std::array<char, N>& a)
{
    return field(a.data(), N);
}

std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

int numberFormat(const SYSIO& settings)
{
    const auto& s = settings.settings;
    if (!s.HeaderSectionNumberFormatExpanded)
        return 1;
    return s.HeaderSectionNumberWidthAdjust ? 3 : 2;
}

} // namespace

HdrLayout shownHeaderLayout(RixPIO& store, const SYSIO& settings, int slot, codenum code)
{
    HeaderLayoutModel model;
    int rows = 0;
    model.setLayoutFor(store, settings, slot, code, rows);
    // Returned by value, so the layout outlives the local model; the row count is not passed on.
    return model.edited();
}

bool readHeaderContent(RixPIO& store, const SYSIO& settings, codenum code, HeaderContent& content)
{
    if (isNoSection(code) || !store.isSlotInUse(codeSlot(code)))
        return false;
    const bool french = settings.settings.DefaultViewLanguage != 0;
    HdrTexts texts;
    texts.clear();
    bool found = false;
    const SectionRecord& record = store.getSectionRecord(code);
    // An open section is not read, so found stays false: its cells carry no title or date, yet the
    // number, the page and the layout are filled and the answer is true.
    if (!store.isSectionOpen(code)) {
        std::string text;
        StructuredRead structured;
        structured.numberFormat = numberFormat(settings);
        const FormatSettings format = store.effectiveSectionFormat(code, french ? 1 : 0);
        const int mode = record.entry.isMasterDerived() ? RixPIO::kReadConverted : RixPIO::kReadWhole;
        if (const StoreError rc = store.readStoredText(code, mode, format, nullptr, &text, nullptr, structured)) {
            notifier().show(Severity::Warning, formatMessage(loadString(160), {std::to_string(rc),
                                                                              "PFileViewers::drawAHeader::ZopenSection"}));
            return false;
        }
        if (text.size() > kHeaderBytes)
            text.resize(kHeaderBytes);
        found = store.parseHeaderTexts(french ? 1 : 0, text, record.layout, record.entry.sourceType, texts);
    }
    content.layout = shownHeaderLayout(store, settings, codeSlot(code), code);
    HeaderFields f;
    if (found) {
        // The language held in the parsed header picks the fields, not the view setting used to
        // read it.
        const bool frenchHeader = texts.language != 0;
        f.sectionTitle = frenchHeader ? field(texts.sectionTitleFrench) : field(texts.sectionTitleEnglish);
        f.projectName = frenchHeader ? field(texts.projectNameFrench) : field(texts.projectNameEnglish);
        f.secondLine = field(texts.secondProjectLine);
        f.date = field(texts.date);
    }
    // Other layout types have no cell for the second line, so it joins the title: "TITLE   " and
    // "PART B" become "TITLE PART B".
    if (content.layout.layoutType != 2)
        f.projectName = trimRight(f.projectName) + " " + f.secondLine;
    f.number = sectionNumberCellText(record.entry, content.layout.itemWidth(hdritem::SectionNumber),
                                     settings.settings.HeaderSectionNumberFormatExpanded != 0);
    f.page = "Page  1";
    content.cells = headerCellTexts(content.layout, f);
    return true;
}

} // namespace tamrin
