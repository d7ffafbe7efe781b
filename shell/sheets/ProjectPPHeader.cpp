/*
 * Switches a project between two header layout types and resets custom layouts. The header holds
 * one layout in force, while the sizes of a type not in use are kept in that type's packed word; a
 * nonzero word means there is a custom layout to return to. load works out which types have one,
 * requestReset only notes the wish, and apply switches the type first and then carries out the
 * resets, asking about the document width where needed.
 */
#include "shell/sheets/ProjectPPHeader.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"
#include "shell/sheets/Hundredths.h"
#include "shell/sheets/SheetLock.h"
#include "shell/sheets/SheetMessages.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

namespace tamrin {

namespace {

int typeOfStyle(const ProjectHeader& h) { return h.headerStyleBits() > 1 ? 2 : 1; }

std::uint32_t& packedWord(HdrLayout& layout, int type) { return type == 2 ? layout.packedType2 : layout.packedType1; }

} // namespace

// Scales the width by 72 / layoutWidth, rounded to the nearest whole number: 660 with a layout 70
// wide gives (47520 + 35) / 70 = 679. A layout without a width gives 0, which apply does not
// store.
int offeredDocumentWidth(int documentWidth, int layoutWidth)
{
    if (layoutWidth <= 0)
        return 0;
    const long long product = 72LL * documentWidth;
    return static_cast<int>((product + layoutWidth / 2) / layoutWidth);
}

std::string headerStyleName(int type)
{
    const bool french = interfaceLanguage() == French;
    return type == 2 ? (french ? "TOV" : "CSC") : (french ? "Lum" : "Rix");
}

void ProjectPPHeader::load(RixPIO& store, int slot)
{
    const ProjectHeader& h = *store.slot(slot).header;
    selectedType = typeOfStyle(h);
    customType = 0;
    customAvailable = {};
    resetRequested = {};
    // Three minus a type gives the other one, 1 for 2 and 2 for 1.
    int other = 3 - selectedType;
    if (h.customLayout) {
        customType = h.layout.layoutType > 1 ? 2 : 1;
        customAvailable[static_cast<std::size_t>(customType)] = true;
        other = 3 - customType;
    }
    customAvailable[static_cast<std::size_t>(other)] = (other == 1 ? h.layout.packedType1 : h.layout.packedType2) != 0;
}

// Changes only these values; the project keeps its layout until apply runs.
void ProjectPPHeader::requestReset()
{
    customAvailable[static_cast<std::size_t>(selectedType)] = false;
    resetRequested[static_cast<std::size_t>(selectedType)] = true;
}

int ProjectPPHeader::apply(SheetContext& context, SheetMessages& messages, const Ask& ask)
{
    ProjectHeader& h = *context.store.slot(context.slot).header;
    const int newType = selectedType;
    const int oldType = typeOfStyle(h);
    SheetLock lock(context, cmd::PrjPropHeader);
    if (newType != oldType) {
        messages.closeHeaderWindow(context.slot);
        if (!lock.take(CommandLockKind::Header))
            return 0;
        ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
        // The type replaces the low three bits and the rest of the style byte is kept: 0x41 with
        // type 2 becomes 0x42.
        h.headerStyle = static_cast<std::uint8_t>((h.headerStyle & ~0x07) | newType);
        markProjectModified(context);
    }
    if (h.customLayout) {
        // The layout of the other type keeps its sizes in its packed word.
        if (context.store.convertHeaderLayoutType(context.slot))
            customType = newType;
        // The new type has no custom layout to show, so the standard one takes over. customLayout
        // is read again because the conversion above may have changed it. A requested reset is
        // left to the loop below, which may first ask about the width.
        if (!resetRequested[static_cast<std::size_t>(newType)] && !customAvailable[static_cast<std::size_t>(newType)] &&
            h.customLayout) {
            ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
            h.customLayout = 0;
            markProjectModified(context);
        }
    } else if (newType != oldType) {
        ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
        const bool found = newType > 1 ? h.layout.unpackType2() : h.layout.unpackType1(false);
        if (found) {
            // The sizes have just been unpacked into the layout itself, so the packed copy is
            // cleared and the layout becomes the custom one in force.
            packedWord(h.layout, newType) = 0;
            h.customLayout = 1;
            markProjectModified(context);
            customType = newType;
        }
    }
    // A switch counts only if the new type was not also reset.
    const int result = newType != oldType && !resetRequested[static_cast<std::size_t>(newType)] ? 1 : 0;
    for (int t = 1; t <= 2; ++t) {
        if (!resetRequested[static_cast<std::size_t>(t)])
            continue;
        if (!lock.take(CommandLockKind::Header))
            return result;
        const int layoutWidth = h.layout.width;
        // A layout 72 wide, or one with no width, needs no change of document width, so the reset
        // goes ahead without a question.
        if (layoutWidth != 72 && layoutWidth != 0) {
            const int offered = offeredDocumentWidth(h.format.width & FormatSettings::kWidthMask, layoutWidth);
            // Declining skips the reset of this type only; the loop still looks at the other one.
            if (!ask(formatMessage(loadString(201), {hundredthsText(offered, 4)})))
                continue;
            // A new width is also copied into sections, so the header lock is given up for one
            // that covers both. If that is refused, this reset is not carried out.
            lock.release();
            if (!lock.take(CommandLockKind::HeaderAndSections))
                return result;
            // A width the field cannot hold is not offered.
            if (offered >= 1 && offered <= 0x7FFF && offered != h.format.width) {
                ChkPoint::traceChange(context.slot, RixPIO::kTraceLinked, "pushSectionSettings");
                h.format.width = static_cast<std::uint16_t>(offered);
                context.store.propagateProjectSettings(context.slot, FormatSettings::kOverrideWidth);
                markProjectModified(context);
            }
        }
        // Only the type in force has its sizes in the layout itself, so only then is the custom
        // flag dropped. The packed word is cleared in either case, so a later load does not offer
        // this type as custom.
        if (t == customType && h.customLayout) {
            ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
            h.customLayout = 0;
            markProjectModified(context);
        }
        packedWord(h.layout, t) = 0;
    }
    return result;
}

} // namespace tamrin
