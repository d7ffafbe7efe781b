/*
 * Takes a snapshot of one section's state from the store and decides from that snapshot which
 * commands apply. The enabling rules never go back to the store, so a snapshot taken before a
 * change must be taken again.
 */
#include "projectview/list/CurrentRow.h"

#include "projectview/list/SectionQueries.h"
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

namespace tamrin {

CurrentRow currentRowOf(RixPIO& store, codenum code, int icon)
{
    CurrentRow row;
    if (!store.isValidCode(code))
        return row;
    row.code = code;
    row.icon = icon;
    // Marks the row as a section; a code that is not valid has already returned with division
    // still at kNoRow.
    row.division = -1;
    const bool invalid = store.getSectionRecord(code).entry.level == sectionattr::kLevelInvalid;
    row.actionable = !openInEditingDocument(store, code) && !invalid ? 1 : 0;
    row.notRetired = store.isRetired(code) ? 0 : 1;
    row.successors = successorCount(store, code);
    codenum current = kNoSection;
    row.hasChainCurrent = store.currentVersion(code, current);
    return row;
}

bool removeEnabled(const CurrentRow& row, bool multipleSelected)
{
    return !multipleSelected && !isNoSection(row.code) && row.notRetired && row.actionable &&
           (row.successors == 0 || row.successors == 2);
}

bool restoreEnabled(const CurrentRow& row, bool multipleSelected)
{
    return !multipleSelected && !isNoSection(row.code) && row.actionable && !row.notRetired &&
           (row.successors == 0 || !row.hasChainCurrent);
}

bool toggleEnabled(const CurrentRow& row, bool multipleSelected)
{
    if (multipleSelected)
        return false;
    // An unretired row can only be removed and a retired one only restored, so one command serves
    // both directions.
    return row.notRetired ? removeEnabled(row, false) : restoreEnabled(row, false);
}

} // namespace tamrin
