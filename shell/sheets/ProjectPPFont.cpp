/*
 * Copies a project's default font into plain values and writes back what differs. Name and size
 * are compared and stored separately under one lock object, each with its own trace and, when
 * asked, its own copy into the sections.
 */
#include "shell/sheets/ProjectPPFont.h"

#include "platform/AsciiNoCase.h"
#include "shell/sheets/SheetLock.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

namespace tamrin {

void ProjectPPFont::load(RixPIO& store, int slot)
{
    const FormatSettings& format = store.slot(slot).header->format;
    size = format.fontSize;
    fontName = std::string(format.fontText());
}

int ProjectPPFont::apply(SheetContext& context, bool propagate)
{
    FormatSettings& format = context.store.slot(context.slot).header->format;
    const std::string current(format.fontText());
    SheetLock lock(context, cmd::PrjPropFont);
    bool changed = false;
    auto write = [&](std::uint8_t mask, auto&& store) {
        // The trace call comes before the store, while the old value is still in place.
        ChkPoint::traceChange(context.slot, RixPIO::kTraceLinked, "pushSectionSettings");
        store();
        if (propagate) {
            context.store.propagateProjectSettings(context.slot, mask);
            markProjectModified(context);
        }
    };
    if (fontName != current) {
        // Set before the lock is asked for, so apply returns 1 even when the lock is refused and
        // nothing is written.
        changed = true;
        // A change of letter case alone counts, but stores nothing.
        if (lock.take(CommandLockKind::HeaderAndSections) && !(fontName.size() == current.size() && startsWithNoCase(fontName, current)))
            write(FormatSettings::kOverrideFont, [&] { format.setFontName(fontName); });
    }
    if (size != format.fontSize) {
        changed = true;
        // The size is compared again as a byte: 266 would be stored as 10, so over a stored 10 it
        // counts as a change but writes nothing.
        if (lock.take(CommandLockKind::HeaderAndSections) && static_cast<std::uint8_t>(size) != format.fontSize)
            write(FormatSettings::kOverrideSize, [&] { format.fontSize = static_cast<std::uint8_t>(size); });
    }
    return changed ? 1 : 0;
}

} // namespace tamrin
