/*
 * Works out the enabled state and menu text of the two export commands that act on the current
 * row. exportCommandState picks the rule by command id; each rule first settles a row that is not
 * a section by its division, then judges a section by its source type, and for Word by its
 * attribute bytes too.
 */
#include "projectview/export/ExportCommandRules.h"

#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "store/file/EntryAttributes.h"

namespace tamrin {
namespace {

// Source type 5 is left out: wordState tests it separately, while masterState disables the command
// for it.
bool exportableSource(int sourceType) { return sourceType == 0 || sourceType == 1 || sourceType == 6; }

CommandState wordState(const ExportRowState& row, bool fr)
{
    CommandState s;
    if (!row.section) {
        s.text = fr ? "Division : RTF pour MS-Word" : "Division: RTF for Word";
        s.enabled = row.division >= 0 && row.division != kExternalDivision;
        return s;
    }
    const bool external = row.sourceType == 5;
    // Withheld means the attribute is set and its value is off; an attribute that was never set
    // does not block the export.
    const bool fileWithheld = (row.attributeSet & sectionattr::kAttrWithFile) &&
                              !(row.attributeValues & sectionattr::kAttrWithFile);
    s.enabled = !row.multiple && !fileWithheld &&
                (external ? (row.attributeMask & sectionattr::kExtOutsideFile) != 0 : exportableSource(row.sourceType));
    s.text = external ? (fr ? "Fichier externe" : "External File")
                      : (fr ? "Exporter la section vers &Word..." : "Export Section to &Word...");
    return s;
}

CommandState masterState(const ExportRowState& row, bool fr)
{
    CommandState s;
    if (!row.section) {
        s.enabled = row.division >= 0 && row.division != kExternalDivision;
        s.text = fr ? utf8ToAnsi("Division : Maître") : "Division: Master";
        return s;
    }
    s.enabled = exportableSource(row.sourceType);
    s.text = fr ? utf8ToAnsi("Exporter la section comme &maître...") : "Export Section as &Master...";
    return s;
}

} // namespace

CommandState exportCommandState(int id, const ExportRowState& row, bool frenchInterface)
{
    if (id == cmdid::ExportSectionToWord)
        return wordState(row, frenchInterface);
    if (id == cmdid::ExportSectionAsMaster)
        return masterState(row, frenchInterface);
    // The other two export ids end here as well and get the default state.
    return CommandState{};
}

} // namespace tamrin
