/*
 * Finds the sections a report covers and turns each one into a record list that the reference pass
 * can run over. A caller takes the codes from reportSections, calls loadSectionMetadata for each,
 * and then gives the resulting list to compileSectionReferences along with the same element, so
 * that the header facts and the occurrences meet in one place. The section is open in the store
 * only while loadSectionMetadata runs; what outlives that call is the list and the filled element.
 */
#include "projectview/reports/ReportSections.h"

#include "platform/FixedField.h"
#include "projectview/reports/ReportCollections.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/lineformat/RixParser.h"
#include "sectiontext/lineformat/SectionTextFormat.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"

namespace tamrin {

namespace {

constexpr std::uint8_t kListOfContentsMark = 0x04;

} // namespace

OpenedSection::~OpenedSection() { (void)store_.resetSection(code_); }

// Item numbers in a code count from 1, so item 1 reads open[0]. The reference points into the
// store's runtime data and must not be used once this object is gone. When there is no text, or
// the text is marked as a working file, a static empty string is returned so that the reference
// stays valid.
const std::string& OpenedSection::text() const
{
    static const std::string none;
    const auto& open = store_.runtime(code_).open[static_cast<std::size_t>(codeItem(code_) - 1)];
    return open.text && !open.textIsWorkingFile ? *open.text : none;
}

void prepareHeaderEngine(HDRUtils& engine, int language, const HdrLayout& layout)
{
    engine.language = language;
    // A layoutType of 0 or 1 becomes 1 and anything above becomes 2. The kind is kept only for
    // type 1: a layoutType of 3 gives type 2 and kind 0.
    engine.layoutType = layout.layoutType > 1 ? 2 : 1;
    engine.layoutKind = engine.layoutType == 1 ? layout.layoutKind() : 0;
    engine.reset();
    engine.loadLayoutGrid(&layout);
}

// Any value other than 1 or 2 counts as both languages.
int loaderLanguage(int language) { return language == 1 ? 0 : language == 2 ? 1 : 2; }

std::vector<codenum> reportSections(RixPIO& store, int slot, int language, bool mastersOnly)
{
    std::vector<codenum> codes;
    if (!store.isSlotInUse(slot))
        return codes;
    SectAttrFilter filter;
    if (mastersOnly)
        filter.addCriterion(1, 0, SectAttrCriterion::kAnyMask, false);
    else
        filter.addCriterion(0, SectAttrCriterion::kAnyLevel, SectAttrCriterion::kAnyMask, false);
    const int shown = language == 1 || language == 2 ? language : 3;
    // Both calls need the same filter and language, so that the second continues the walk the
    // first began. Entries with the 0x04 bit are passed over but do not end the walk.
    for (codenum c = store.firstSectionInLanguage(slot, true, filter, shown); !isNoSection(c);
         c = store.nextSectionInLanguage(c, true, filter, shown))
        if (!(store.getSectionRecord(c).entry.attributeMask & kListOfContentsMark))
            codes.push_back(c);
    return codes;
}

// On an error return, list and both elements are left as they were, because they are written only
// after the header has parsed.
StoreError loadSectionMetadata(RixPIO& store, codenum code, std::unique_ptr<MyMetaList>& list,
                               CListRefIDElement* references, CListStdNoElement* standards, int language,
                               bool mastersOnly)
{
    // A copy taken before the open, so the layout used below does not depend on what the open does
    // to the store's record.
    const SectionRecord record = store.getSectionRecord(code);
    const bool frenchLoad = language == 1;
    if (const StoreError rc = store.ZopenSection(code, frenchLoad ? 1 : 0, mastersOnly, 0, false, false, nullptr, false))
        return rc;
    // Created only after a successful open, so a failed open is not reset; from here on each
    // return releases the section.
    OpenedSection opened(store, code);
    const std::string& text = opened.text();
    HDRUtils engine;
    // No language is preset (2); after the parse, engine.language decides which of the two titles
    // is taken.
    prepareHeaderEngine(engine, 2, record.layout);
    if (!engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false))
        return kHeaderUnreadable;
    const bool headerFrench = engine.language == 1;
    const std::string title = codePages().oemToAnsiText(
        fieldText(headerFrench ? engine.texts.sectionTitleFrench : engine.texts.sectionTitleEnglish));
    const std::string number = engine.sectionNumberText();
    if (references) {
        references->clearKeys();
        copyToField(references->keys[0].number, boundedCopy(number, kReportNumberSize));
        copyToField(references->keys[0].title, boundedCopy(title, kReportTitleSize));
    }
    if (standards) {
        copyToField(standards->section.number, boundedCopy(number, kReportNumberSize));
        copyToField(standards->section.title, boundedCopy(title, kReportTitleSize));
    }
    const SectionTextFormat format = readSectionFormat(text);
    DocExportMeta builder(format.formatKind);
    builder.setText(text);
    builder.createMetaList(format.formatKind);
    builder.stateFlag = frenchLoad ? 1 : 0;
    // A failed build still ends in Ok with a newly made list of the same format kind, so the
    // section counts as read.
    if (!builder.buildMetaList(startsWithFormatLine(text) ? 1 : 0))
        list = std::make_unique<MyMetaList>(format.formatKind);
    else
        list = builder.takeMetaList();
    return err::Ok;
}

void compileSectionReferences(MyMetaList& list, std::string& block, CListRefIDElement* references,
                              CListStdNoElement* standards,
                              const std::function<void(const CompileMetaDataReferences&, std::string&)>& writeBlock)
{
    // The pass and its maps end with this call, so writeBlock must take what it needs from them
    // now. The separator follows even when writeBlock adds nothing.
    CompileMetaDataReferences pass(list, references, standards);
    pass.exportToList(0, 1);
    writeBlock(pass, block);
    block += reportSeparator();
}

} // namespace tamrin
