/*
 * Converts the page width, margins and two flags between the project header and the texts and
 * check box values of a dialog page. load records the flags twice, as shown and as loaded, and
 * apply considers a flag when the two differ; width and margins are compared with the header
 * instead. invalidField lets the caller refuse bad texts before apply, which by itself skips what
 * it cannot read. The top line and margins change the header alone, while format flag 0 and the
 * width are also propagated to the sections.
 */
#include "shell/sheets/ProjectPPPageFormat.h"

#include "platform/CodePage1252.h"
#include "platform/DecimalText.h"
#include "platform/StringCatalog.h"
#include "shell/sheets/Hundredths.h"
#include "shell/sheets/SheetLock.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

namespace tamrin {

namespace {

constexpr std::uint16_t kTopLineBit = 0x04;
constexpr std::uint8_t kFlag0 = 0x01;

std::string inLanguage(const char* english, const char* french)
{
    return utf8ToAnsi(interfaceLanguage() == French ? french : english);
}

// The result is empty for text that is no number as well as for a number out of bounds. Callers
// pass low 1 for the width, so 0 is refused there, and low 0 for margins.
std::optional<int> inRange(const std::string& text, int low)
{
    const std::optional<int> v = textToHundredths(text);
    if (!v || *v < low || *v > ProjectPPPageFormat::kMaxHundredths)
        return std::nullopt;
    return v;
}

} // namespace

std::string pageFormatLabel(int field)
{
    static const char* const kEnglish[] = {"Document width", "Left margin", "Right margin", "Top margin",
                                           "Bottom margin"};
    static const char* const kFrench[] = {"Largeur du document", "Marge de gauche", "Marge de droite",
                                          "Marge du haut", "Marge du bas"};
    return inLanguage(kEnglish[field], kFrench[field]);
}

std::string ProjectPPPageFormat::lineLengthMessage(int lineLength)
{
    if (lineLength < 0)
        return inLanguage("Line length set to 72 characters.", "Établir longueur de ligne à 72 caractères.");
    const std::string n = decimalText(lineLength);
    return interfaceLanguage() == French ? "Longueur de ligne " + n + utf8ToAnsi(" caractères.")
                                         : "Line length is " + n + " characters.";
}

void ProjectPPPageFormat::load(RixPIO& store, int slot, int lineLength)
{
    const ProjectHeader& header = *store.slot(slot).header;
    // The value bit counts only where its bit in flagsSet is on; a header without that bit shows
    // as 0.
    topLine = (header.flagsSet & kTopLineBit) ? ((header.flagValues & kTopLineBit) ? 1 : 0) : 0;
    topLineAtLoad = topLine;
    formatFlag0Clear = (header.format.flags & kFlag0) ? 0 : 1;
    formatFlag0ClearAtLoad = formatFlag0Clear;
    // The bits outside kWidthMask are no part of the width and must not reach the text.
    widthText = hundredthsText(header.format.width & FormatSettings::kWidthMask, 4);
    lineLengthText = lineLengthMessage(lineLength);
    for (std::size_t i = 0; i < marginTexts.size(); ++i)
        marginTexts[i] = hundredthsText(header.margins[i], 3);
}

std::optional<std::string> ProjectPPPageFormat::invalidField() const
{
    if (!inRange(widthText, 1))
        return pageFormatLabel(0);
    // Margin i has label i + 1, since label 0 is the width.
    for (std::size_t i = 0; i < marginTexts.size(); ++i)
        if (!inRange(marginTexts[i], 0))
            return pageFormatLabel(static_cast<int>(i) + 1);
    return std::nullopt;
}

int ProjectPPPageFormat::apply(SheetContext& context)
{
    ProjectHeader& header = *context.store.slot(context.slot).header;
    SheetLock lock(context, cmd::PrjPropPage);
    if (topLine != topLineAtLoad && lock.take(CommandLockKind::Header)) {
        const bool stored = (header.flagValues & kTopLineBit) != 0;
        // A value that matches is still written when the flagsSet bit is off, because load reads
        // such a header as 0 whatever the value bit says.
        if (!(header.flagsSet & kTopLineBit) || stored != (topLine != 0)) {
            ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
            header.flagValues = static_cast<std::uint16_t>(topLine ? header.flagValues | kTopLineBit
                                                                   : header.flagValues & ~kTopLineBit);
            header.flagsSet |= kTopLineBit;
            markProjectModified(context);
        }
    }
    // Margins go in together or not at all: the texts are read into a copy, and one bad text keeps
    // all four stored margins.
    std::array<std::uint16_t, 4> margins = header.margins;
    bool marginsRead = true;
    for (std::size_t i = 0; i < margins.size(); ++i) {
        const std::optional<int> v = inRange(marginTexts[i], 0);
        marginsRead = marginsRead && v;
        if (v)
            margins[i] = static_cast<std::uint16_t>(*v);
    }
    if (marginsRead && margins != header.margins && lock.take(CommandLockKind::Header)) {
        ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
        header.margins = margins;
        markProjectModified(context);
    }
    // The header lock is given up before the wider header-and-sections lock is asked for below.
    lock.release();

    FormatSettings& format = header.format;
    if (formatFlag0Clear != formatFlag0ClearAtLoad && lock.take(CommandLockKind::HeaderAndSections)) {
        // The page value is the inverse of the bit: 1 on the page means flag 0 is off in the
        // header.
        const bool wanted = formatFlag0Clear == 0;
        if (((format.flags & kFlag0) != 0) != wanted) {
            ChkPoint::traceChange(context.slot, RixPIO::kTraceLinked, "pushSectionSettings");
            format.flags = static_cast<std::uint8_t>(wanted ? format.flags | kFlag0 : format.flags & ~kFlag0);
            context.store.propagateProjectSettings(context.slot, kFlag0);
            markProjectModified(context);
        }
    }
    int result = 0;
    const std::optional<int> width = inRange(widthText, 1);
    if (width && *width != (format.width & FormatSettings::kWidthMask)) {
        result = 1;
        if (lock.take(CommandLockKind::HeaderAndSections) && *width != format.width) {
            ChkPoint::traceChange(context.slot, RixPIO::kTraceLinked, "pushSectionSettings");
            format.width = static_cast<std::uint16_t>(*width);
            context.store.propagateProjectSettings(context.slot, FormatSettings::kOverrideWidth);
            markProjectModified(context);
        }
    }
    return result;
}

} // namespace tamrin
