/*
 * Decides which edit, open, print and editor-function commands are available for the list's
 * current row. Only editTargetOf reads the store: it condenses the row into an EditTarget, and the
 * enabling functions then judge that plain value alone. sectionEditCommandEnabled is the entry by
 * command id and passes each id to the rule that answers it.
 */
#include "projectview/editing/SectionEditRules.h"

#include "platform/CommandIds.h"
#include "projectview/list/CurrentRow.h"
#include "sectiontext/util/EditIndexLine.h"
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

namespace tamrin {

namespace {

// Either value means no relation, so hasBase or hasMaster stays false for it.
bool relatedCodeSet(std::uint16_t code) { return code != 0 && code != kUnassignedCode; }

} // namespace

// The role bit must be on in both attributeSet and attributeValues; a value bit without its set
// bit does not count.
bool externalSectionEditable(const SectionEntry& entry)
{
    return (entry.attributeMask & sectionattr::kExtOutsideFile) &&
           (entry.attributeSet & sectionattr::kAttrFileRole) &&
           (entry.attributeValues & sectionattr::kAttrFileRole);
}

EditTarget editTargetOf(RixPIO& store, const CurrentRow& row, bool multipleSelected)
{
    EditTarget t;
    t.multipleSelected = multipleSelected;
    t.division = row.division;
    // Leaving here avoids store lookups with a bad code. The target keeps its defaults apart from
    // division and multipleSelected, which printSectionsEnabled still needs for a division row.
    if (isNoSection(row.code) || !store.isValidCode(row.code))
        return t;
    t.hasSection = true;
    t.notRetired = row.notRetired != 0;
    t.actionable = row.actionable != 0;
    const SectionEntry& e = store.getSectionRecord(row.code).entry;
    t.level = e.level;
    t.sourceType = e.sourceType;
    t.externalEditable = externalSectionEditable(e);
    const ProjectHeader& header = *store.slot(codeSlot(row.code)).header;
    t.installerProject = header.kind == ProjectHeader::kInstallerPackage;
    t.projectFrench = header.language != 0;
    const std::uint16_t base = store.getBaseCode(row.code);
    const std::uint16_t master = store.getMasterCode(row.code);
    t.hasBase = relatedCodeSet(base);
    t.hasMaster = relatedCodeSet(master);
    if (t.hasBase != t.hasMaster) {
        // Bits 12 to 14 come from the row's code and the low twelve from the related one: row
        // 0x2005 with base 0x0013 gives 0x2013.
        const codenum related = static_cast<codenum>((row.code & 0x7000) | ((t.hasBase ? base : master) & 0x0FFF));
        if (store.isValidCode(related)) {
            const std::uint8_t flags = store.getSectionRecord(related).format.flags;
            // Bit 0x01 counts only together with 0x80: flags 0x81 mean French, 0x01 alone does
            // not.
            t.relatedFrench = (flags & 0x80) && (flags & 0x01);
        }
    }
    return t;
}

EditOpenState editOpenEnabled(const EditTarget& t)
{
    if (!t.hasSection || t.multipleSelected || !t.notRetired)
        return {};
    // A section with an open session keeps its edit command: it ends that session.
    if (!t.actionable)
        return {true, false};
    EditOpenState s{true, t.structured() && t.sourceType != kOutsideDocumentSource};
    if (t.structured() && t.installerProject)
        return {};
    if (t.hasBase && t.hasMaster)
        return {};
    // With exactly one relation at most one command stays on. An unstructured section has neither,
    // since open was already false. A structured one gets open when both languages match and edit
    // when they differ: relatedFrench true with projectFrench false leaves edit only.
    if (t.hasBase != t.hasMaster) {
        if (!t.structured()) {
            s.edit = false;
        } else {
            s.open = s.open && t.relatedFrench == t.projectFrench;
            s.edit = t.relatedFrench != t.projectFrench;
        }
    }
    return s;
}

PrintSectionsState printSectionsEnabled(const EditTarget& t)
{
    if (!t.hasSection) {
        // No row chosen: nothing to print, and no division to name.
        if (t.division == CurrentRow::kNoRow)
            return {};
        // A negative division other than kNoRow keeps the command on with its ordinary text.
        if (t.division < 0)
            return {true, false};
        if (t.division == kExternalDivision)
            return {};
        return {true, true};
    }
    if (t.multipleSelected || !t.notRetired || !t.actionable)
        return {};
    return {t.level != sectionattr::kLevelExternal || t.externalEditable, false};
}

// Unlike printSectionsEnabled this does not look at actionable, so a section with an open editing
// session can still be printed.
bool printCurrentEnabled(const EditTarget& t)
{
    return t.hasSection && t.level != sectionattr::kLevelExternal && t.division < 0;
}

// mode is written only when the result is true; otherwise the caller's value is left as it was.
bool editorFunctionMode(int commandId, RunMode& mode)
{
    switch (commandId) {
    case cmdid::GlobalReplace: mode = RunMode::Replace; return true;
    case cmdid::UpdateStandards: mode = RunMode::UpdateStandards; return true;
    case cmdid::SpellCheck: mode = RunMode::Spell; return true;
    case cmdid::DropSpecNotes: mode = RunMode::DropSpecNotes; return true;
    case cmdid::DropOptions: mode = RunMode::DropOptions; return true;
    case cmdid::Reformat: mode = RunMode::Reformat; return true;
    case cmdid::RenumberParagraphs: mode = RunMode::Renumber; return true;
    case cmdid::SeparateLanguagesYes: mode = RunMode::SeparateYes; return true;
    case cmdid::SeparateLanguagesNo: mode = RunMode::SeparateNo; return true;
    case cmdid::JoinLanguages: mode = RunMode::Unseparate; return true;
    case cmdid::OpenWithProgram: mode = RunMode::ExecFile; return true;
    default: return false;
    }
}

bool sectionEditCommandEnabled(int commandId, const EditTarget& t)
{
    switch (commandId) {
    case cmdid::SectionEdit: return editOpenEnabled(t).edit;
    case cmdid::SectionOpen: return editOpenEnabled(t).open;
    // editorFunctionMode knows these three ids too, so they must be caught before the default
    // branch, which would enable them.
    case cmdid::GlobalReplace:
    case cmdid::UpdateStandards:
    case cmdid::SpellCheck: return false;
    case cmdid::PrintSections: return printSectionsEnabled(t).enabled;
    case cmdid::PrintCurrentSection:
    case cmdid::PrintCurrentSectionOptions: return printCurrentEnabled(t);
    default: {
        RunMode mode{};
        return editorFunctionMode(commandId, mode);
    }
    }
}

} // namespace tamrin
