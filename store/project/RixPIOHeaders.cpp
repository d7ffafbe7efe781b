// Section headers in the store: a header taken into a section entry, the
// project's header written into a section's open text, the number item
// widened for long numbers.
#include "store/project/RixPIO.h"

#include "master/layout/SectionNumbers.h"
#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/util/FileUtils.h"
#include "store/headers/HDRUtils.h"
#include "store/project/SectionEntryText.h"
#include "store/headers/SectionHeaderEntry.h"

namespace tamrin {

namespace {

// An engine set up for a layout: its type, its kind among the built-in
// type-1 layouts, and its cells.
void prepareEngine(HDRUtils& engine, int language, const HdrLayout& layout)
{
    // A layout type of 0 or 1 is handled as type 1, anything higher as type 2, which has no kind
    // and gets 0. The layout's own cells are loaded last, on top of what reset sets up.
    engine.language = language;
    engine.layoutType = layout.layoutType > 1 ? 2 : 1;
    engine.layoutKind = engine.layoutType == 1 ? layout.layoutKind() : 0;
    engine.reset();
    engine.loadLayoutGrid(&layout);
}

void fillEntry(const HDRUtils& engine, int language, SectionEntry& entry)
{
    // The number is stored twice, spaced with blanks for the entry's number and unchanged as the
    // header's number text. Language 1 takes the French title, any other the English one, and is
    // stored as 1 or 0.
    const std::string number = engine.sectionNumberText();
    setNumber(entry, spacedSectionNumber(number, SpacedBy::Blank));
    copyToField(entry.approvalDate, fieldText(engine.texts.date));
    const std::string_view title =
        fieldText(language == 1 ? engine.texts.sectionTitleFrench : engine.texts.sectionTitleEnglish);
    setTitle(entry, codePages().oemToAnsiText(title));
    setLanguage(entry, language == 1 ? 1 : 0);
    setHeaderNumberText(entry, number);
}

// name, a line mark and second; either alone when the other is empty.
std::string joinedProjectName(std::string_view name, std::string_view second)
{
    if (name.empty())
        return std::string(second);
    if (second.empty())
        return std::string(name);
    std::string joined(name);
    joined.push_back(kHeaderLineMark);
    joined.append(second);
    return joined;
}

// The longest joined project name that a merge will write. A longer one is not cut; the name in
// the section's header then stays as it was.
constexpr std::size_t kProjectNameChars = 180;

// The format a section's text is read in, by its entry's source type: master
// sections hold SGML, 9 is found out from the text, and every other section
// (edited, imported, linked) holds the line format.
SectionFormat formatOfSourceType(int sourceType)
{
    switch (sourceType) {
    case sectionformat::Sgml:
    case sectionformat::Template:
    case sectionformat::Unknown: return sourceType;
    default: return sectionformat::LineFormat;
    }
}

} // namespace

// Only the first kHeaderReadBytes of the file are read, as the header stands at its start. A
// failed read counts as no header.
bool RixPIOCore::readHeaderIntoEntry(int language, const std::string& path, const HdrLayout& layout,
                                     SectionEntry* entry)
{
    std::string head;
    if (readFileIntoBuffer(path, head, HDRUtils::kHeaderReadBytes) != err::Ok)
        return false;
    return readHeaderIntoEntry(language, path, head, layout, entry);
}

// A null entry asks only whether the text has a header that parses. The entry is filled after a
// successful parse, so on false it is unchanged.
bool RixPIOCore::readHeaderIntoEntry(int language, const std::string& path, std::string_view fileText,
                                 const HdrLayout& layout, SectionEntry* entry)
{
    HDRUtils engine;
    prepareEngine(engine, language, layout);
    if (!engine.parseSectionFileHeader(path, fileText, false, nullptr))
        return false;
    if (entry)
        fillEntry(engine, language, *entry);
    return true;
}

// The entry is input as well as output: its sourceType selects the format the text is parsed in,
// so it must be set before the call.
bool RixPIOCore::parseHeaderIntoEntry(int language, std::string_view text, const HdrLayout& layout, SectionEntry& entry)
{
    HDRUtils engine;
    prepareEngine(engine, language, layout);
    if (!engine.parseSectionHeader({}, text, formatOfSourceType(entry.sourceType), false, false))
        return false;
    fillEntry(engine, language, entry);
    return true;
}

// For callers that want the parsed texts and have no entry. The source type is passed in instead,
// and texts is left alone on failure.
bool RixPIOCore::parseHeaderTexts(int language, std::string_view text, const HdrLayout& layout, int sourceType,
                              HdrTexts& texts)
{
    HDRUtils engine;
    prepareEngine(engine, language, layout);
    if (!engine.parseSectionHeader({}, text, formatOfSourceType(sourceType), false, false))
        return false;
    texts = engine.texts;
    return true;
}

void RixPIOCore::adjustNumberItemWidth(codenum code, HdrLayout& layout, int& numberFormat)
{
    // The width comes from the section's number as displayed with blanks, so a long number gets an
    // item wide enough for it.
    const int width = sectionNumberDisplay(sectionFileKey(code, false), numberFormat, SpacedBy::Blank).width;
    widenNumberItem(layout, width);
}

// Parses the header of the section's open text, puts the project's name, second line and date into
// the parsed texts, and writes the header back in the chosen layout. It needs an open text that is
// not a working file. projectTexts may be null, in which case the texts stay the section's own and
// only the layout can change.
bool RixPIOCore::mergeProjectHeaderIntoSection(codenum code, const HdrTexts* projectTexts, int sourceType, int,
                                           HdrLayout* usedLayout, bool useProjectLayout)
{
    OpenSection& open = runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)];
    if (!open.text || open.textIsWorkingFile) {
        log().write("RixPIO::mergeProjectHeaderIntoSection: the section has no open text.");
        return false;
    }
    const SectionRecord& record = getSectionRecord(code);
    const int n = codeSlot(code);
    const ProjectHeader& project = *slot(n).header;
    HDRUtils engine;
    prepareEngine(engine, 2, record.layout);
    // 9 leaves the choice to the entry's own source type.
    if (sourceType == 9)
        sourceType = record.entry.sourceType;
    // The text is parsed in the section's own layout, the one its present header follows. The
    // layout chosen further down is only for writing.
    engine.parseSectionHeader({}, *open.text, formatOfSourceType(sourceType), false, false);

    const bool sectionType1 = record.layout.layoutType < 2;
    const int style = project.headerStyleBits();
    const bool projectType1 = style < 2;
    HdrTexts& parsed = engine.texts;
    if (projectTexts && (projectTexts->setBits & (HdrTexts::ProjectNameSet | HdrTexts::SecondProjectLineSet))) {
        const HdrTexts& block = *projectTexts;
        const bool hasName = block.setBits & HdrTexts::ProjectNameSet;
        // With both headers of the same type the fields match one to one. A project name goes
        // first, and the second line is taken only when no name was set.
        if (sectionType1 == projectType1) {
            if (hasName) {
                if (fieldText(block.projectNameEnglish) != fieldText(parsed.projectNameEnglish))
                    parsed.setProjectName(fieldText(block.projectNameEnglish), false);
            } else if (fieldText(block.secondProjectLine) != fieldText(parsed.secondProjectLine)) {
                parsed.setSecondProjectLine(fieldText(block.secondProjectLine));
            }
        } else if (!sectionType1) {
            const std::string joined =
                joinedProjectName(fieldText(parsed.projectNameEnglish), fieldText(parsed.secondProjectLine));
            if (joined.size() <= kProjectNameChars && hasName && joined != fieldText(block.projectNameEnglish))
                parsed.setProjectName(joined, false);
        } else {
            // A type-1 section gets the project's two lines as one name. Lines of 120 and 59
            // characters make 180 with the mark and fit; 120 and 60 make 181, and the section's
            // name stays.
            const std::string joined = joinedProjectName(
                fieldText(block.language == 1 ? block.projectNameFrench : block.projectNameEnglish),
                fieldText(block.secondProjectLine));
            if (joined.size() <= kProjectNameChars && joined != fieldText(parsed.projectNameEnglish)) {
                parsed.setProjectName(joined, engine.language == 1);
                parsed.setBits |= HdrTexts::ProjectNameSet;
            }
        }
    }
    // The date is handled apart from the names, so a block that sets only the date still takes
    // effect.
    if (projectTexts && (projectTexts->setBits & HdrTexts::DateSet) &&
        fieldText(projectTexts->date) != fieldText(parsed.date))
        parsed.setDateText(fieldText(projectTexts->date));

    HdrLayout chosen = record.layout;
    if (useProjectLayout) {
        HdrLayout* projectLayout = nullptr;
        if (getProjectHdrLayout(n, projectLayout)) {
            // The conversion comes before the copy, which would otherwise have the old type. It
            // can change the project header and set its headerChanged, so a merge may leave the
            // project with something to save.
            convertHeaderLayoutType(n);
            chosen = *projectLayout;
        } else {
            // A project without a layout of its own gets the default one, in the type its header
            // style asks for.
            chosen = HdrLayout::makeDefault();
            chosen.setLayoutType(projectType1 ? 1 : 2, false);
        }
    }
    // The new text is built beside the old one, which is the source of the rebuild. On a failure
    // the user is warned and the open text is still whole.
    std::string rebuilt;
    if (const int rc = engine.storeRix1Header(&rebuilt, *open.text, chosen)) {
        const std::string where =
            "RixPIO::mergeProjectHeaderIntoSection::storeRix1Header::" + engine.sectionNumberText();
        notifier().show(Severity::Warning, formatMessage(loadString(160), {std::to_string(rc), where}));
        return false;
    }
    // The length is taken first, because the move leaves rebuilt without its content.
    open.length = static_cast<std::uint32_t>(rebuilt.size());
    open.text = std::move(rebuilt);
    if (usedLayout)
        *usedLayout = chosen;
    return true;
}

} // namespace tamrin
