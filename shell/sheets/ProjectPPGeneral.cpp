/*
 * Loads a project's language and title as plain values, writes back those that differ, and on
 * request makes the sections follow the project's format again. The header fields are written
 * first under one lock, and the section reset then runs under a lock of its own. The result
 * reports the title alone, so a change of language or a reset still returns 0.
 */
#include "shell/sheets/ProjectPPGeneral.h"

#include "shell/sheets/SheetLock.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

#include <algorithm>
#include <cstring>

namespace tamrin {

namespace {

std::string storedName(const ProjectHeader& header)
{
    // A name that fills the whole field has no zero byte; find then returns the end and the full
    // field is taken.
    const auto end = std::find(header.name.begin(), header.name.end(), '\0');
    return std::string(header.name.begin(), end);
}

// Every line-format section that is not retired gives its format values back
// to the project, and its header layout too.
void resetSections(SheetContext& context)
{
    SheetLock lock(context, cmd::PrjPropGeneral);
    if (!lock.take(CommandLockKind::Sections))
        return;
    RixPIO& store = context.store;
    const SectAttrFilter filter = SectAttrFilter::all();
    for (codenum code = store.findFirstSection(context.slot, true, filter); !isNoSection(code);
         code = store.findNextSection(code, true, filter)) {
        SectionRecord& record = store.getSectionRecord(code);
        if (record.entry.isMasterDerived())
            continue;
        FormatSettings& format = record.format;
        // A section that is already valid and overrides nothing is neither traced nor marked as
        // changed. For the others the override bits are cleared and the valid bit is set, with the
        // remaining flags kept.
        if (!format.valid() || (format.flags & FormatSettings::kOverrideMask)) {
            ChkPoint::traceChange(context.slot, RixPIO::kTraceSection, "setFlagVal");
            format.flags = static_cast<std::uint8_t>((format.flags & ~FormatSettings::kOverrideMask) |
                                                     FormatSettings::kValid);
            store.markSectionChanged(code);
        }
        // Done even when the format flags needed no change, since a section can have its own
        // header layout without overriding any format value.
        store.setAuxFlagVal(code, FormatSettings::kAuxOwnHeader, false);
    }
}

} // namespace

void ProjectPPGeneral::load(RixPIO& store, int slot)
{
    const ProjectHeader& header = *store.slot(slot).header;
    language = header.language == 1 ? 1 : 0;
    title = storedName(header);
    resetSectionFormats = false;
}

int ProjectPPGeneral::apply(SheetContext& context)
{
    ProjectHeader& header = *context.store.slot(context.slot).header;
    // Both sides are reduced to French or not, so a stored value other than 0 or 1 counts as
    // English and is left alone while English stays selected.
    const bool languageDiffers = (language != 0) != (header.language == 1);
    const bool titleDiffers = title != storedName(header);
    int result = 0;
    {
        // The block ends this lock's life before resetSections creates its own.
        SheetLock lock(context, cmd::PrjPropGeneral);
        if ((languageDiffers || titleDiffers) && lock.take(CommandLockKind::Header)) {
            if (languageDiffers) {
                ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
                header.language = language != 0 ? 1 : 0;
                markProjectModified(context);
            }
            if (titleDiffers) {
                ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
                // Eighty characters fill the field; the byte after it ends the name.
                header.name.fill('\0');
                // The field has just been zeroed, so a shorter title leaves no tail of the old
                // one. A title of 95 characters is cut to 80.
                std::memcpy(header.name.data(), title.data(), std::min(title.size(), kTitleField));
                markProjectModified(context);
                result = 1;
            }
        }
    }
    if (resetSectionFormats)
        resetSections(context);
    return result;
}

} // namespace tamrin
