// External sections: one from the add dialog, many from a list file, a new
// outside file replacing an entry, and the edit of an external entry.
#include "projectview/adding/SectionAdding.h"

#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/adding/BilingualText.h"
#include "projectview/adding/EntryValidators.h"
#include "projectview/adding/ExternalEntry.h"
#include "projectview/adding/SectionAddingMessages.h"
#include "projectview/adding/SectionListFile.h"
#include "store/file/EntryAttributes.h"
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"
#include "store/undo/CommandLock.h"
#include "store/project/SectionEntryText.h"
#include "store/import/WordImportMeta.h"

#include <charconv>

namespace tamrin {

namespace {

// Puts external entries into a project and changes them later. The add command takes one filled
// dialog record or a list file whose lines are parsed, checked and added one at a time, stopping
// at the first failure. An edit either changes the stored record in place or, when a new outside
// file is chosen, goes through the same add as a fresh entry and then retires the old one. Adds
// run under a command lock on the slot and are auto-saved after it is released. The two command
// functions refresh the views; the adds themselves do not.
constexpr int kProjectFull = 213;
constexpr int kListBadNumber = 208;
constexpr int kListBadPages = 209;
constexpr int kListTwoFields = 210;
constexpr int kListNoSeparator = 211;
constexpr int kStatusRetired = 143;
constexpr int kStatusNotExternal = 198;

} // namespace

// Works through the entry: the header is read into it, then number, date and title are copied back
// to the spec. The caller applies the spec to the entry afterwards, so both end up with the same
// values.
void SectionAdding::readHeaderIntoSpec(ExternalSectionSpec& spec, SectionEntry& entry, const std::string& file) const
{
    HDRUtils engine;
    int span = 0;
    int width = 0;
    prepareEngine(engine, 1, span, width);
    const int language = spec.language == 'F' ? 1 : 0;
    // Must follow prepareEngine, which sets the engine to the project's language; here the
    // language chosen in the dialog decides.
    engine.language = language;
    if (!engine.readSectionFileHeader(file, false, nullptr))
        return; // an unreadable file leaves the dialog's values
    if (engine.format == sectionformat::Sgml || engine.format == sectionformat::Template) {
        // Number, issue date, title and language of the asked header; its
        // number text also names the entry.
        store_.readHeaderIntoEntry(language, file, store_.slot(slot_).header->layout, &entry);
    }
    spec.number = stripBlanksAndStops(numberText(entry));
    spec.numberInvalid = 0;
    spec.headerDate = std::string(fieldText(entry.approvalDate));
    spec.title = std::string(title(entry));
}

// Builds the entry, settles which outside file it refers to, adds it under the lock and saves it.
// Everything that can end the call early without a message is checked before the lock is taken, so
// those returns leave the project untouched.
StoreError SectionAdding::addExternalSection(ExternalSectionSpec& spec, const std::string& file, codenum replaced)
{
    if (!store_.isSlotInUse(slot_))
        return err::BadSlot;
    SectionEntry entry = makeEntry(3, 5, sectionattr::kLevelExternal);
    if (spec.readFileHeader && !file.empty())
        readHeaderIntoSpec(spec, entry, file);
    applySpecToEntry(entry, spec);

    std::string outside;
    std::string stored;
    // Only these kinds, with header reading off, keep a tie to the outside file. Otherwise outside
    // and stored stay empty and the store is given no path, which is why the failure message below
    // falls back to file.
    if ((spec.kind == 2 || spec.kind == 3) && !spec.readFileHeader) {
        outside = spec.editResult ? spec.newFile : file;
        setDateStampFromFile(entry, outside);
        setFileNameField(entry, outside);
        if (spec.pathKind == 2) {
            // Opened later against the project's folder: never outside it.
            if (!isSafeRelativePath(spec.relativePath, true))
                return err::NoName;
            stored = spec.relativePath;
        }
    }
    const bool replacing = !isNoSection(replaced) && store_.isValidCode(replaced);
    if (replacing) {
        const SectionEntry& old = store_.getSectionRecord(replaced).entry;
        // Both name and date stamp must match. A file of the same name with a newer date still
        // becomes a new version.
        if (old.name == entry.name && old.date == entry.date)
            return err::Ok; // the same file, unchanged since it was taken
    }

    codenum code = kNoSection;
    StoreError rc = err::Ok;
    // Kept apart from rc so that trouble with the old entry does not make a successful add look
    // failed.
    StoreError removal = err::Ok;
    {
        const CommandLock lock(slot_, cmd::AddExtSection, CommandLockKind::Sections);
        rc = lock.status();
        if (rc == err::Ok)
            rc = store_.addSection(slot_, entry, outside, code, true, stored);
        // The new entry goes in before the old one is touched, so a failed add leaves the old
        // section as it was. The old section's open buffers are freed before it is removed, and
        // the versions are linked even when the removal fails.
        if (rc == err::Ok && spec.editResult == 2 && replacing) {
            store_.freeOpenSectionBuffers(replaced, false);
            removal = store_.remSection(replaced, sectionattr::kLevelUnchanged);
            store_.linkVersion(code, replaced);
        }
    }
    if (rc == err::Ok) {
        // The new entry is saved even when the old one could not be retired.
        rc = autoSaveSection(code, "the new external section");
        if (removal != err::Ok) {
            notifier().show(Severity::Warning,
                            storeMessage("RixPView: Unable to remove the replaced section '%s', rc=%d.",
                                         store_.getSectionNumberText(replaced), removal));
            // When both steps failed, the save error is returned and the removal error is only
            // shown.
            return rc != err::Ok ? rc : removal;
        }
        return rc;
    }
    if (rc == err::TooManyGroups)
        notifier().show(Severity::Warning, loadString(kProjectFull));
    else
        notifier().show(Severity::Warning,
                        withCause(storeMessage(kUnableToAddSection, outside.empty() ? file : outside, rc), rc));
    return rc;
}

int SectionAdding::addListLine(std::string_view text, int lineNumber)
{
    const SectionListLine line = parseSectionListLine(text);
    const std::string where = std::to_string(lineNumber);
    if (line.status == SectionListLine::Blank)
        return 0;
    if (line.status == SectionListLine::NoSeparator) {
        warnString(kListNoSeparator, {where});
        return -1;
    }
    // Checked before the field count is looked at, so a bad number stops the list even on a line
    // of two fields.
    if (!validateSectionNumber(line.number, false)) {
        warnString(kListBadNumber, {line.number, where});
        return -1;
    }
    ExternalSectionSpec spec;
    spec.init();
    spec.number = line.number;
    // A line of two fields is warned about but still added; pages and title then keep the values
    // init() gave them.
    if (line.status == SectionListLine::TwoFields) {
        warnString(kListTwoFields, {where});
    } else {
        if (!validateByteValue(line.pages, false)) {
            warnString(kListBadPages, {line.pages, where});
            return -1;
        }
        int pages = 0;
        // The result is not checked here, so this relies on validateByteValue above. Were "300"
        // let through, the cast to one byte would store 44.
        std::from_chars(line.pages.data(), line.pages.data() + line.pages.size(), pages);
        spec.pages = static_cast<std::uint8_t>(pages);
        spec.title = line.title;
    }
    SectionEntry entry = makeEntry(3, 5, sectionattr::kLevelExternal);
    applySpecToEntry(entry, spec);
    codenum code = kNoSection;
    // The empty path means a list entry names no outside file.
    StoreError rc = underCommandLock(slot_, cmd::AddExtSection, CommandLockKind::Sections,
                                     [&] { return store_.addSection(slot_, entry, {}, code); });
    if (rc == err::Ok)
        rc = autoSaveSection(code, "the new external section");
    if (rc == err::Ok)
        return 1;
    if (rc == err::TooManyGroups)
        notifier().show(Severity::Warning, loadString(kProjectFull));
    notifier().show(Severity::Warning, withCause(storeMessage(kUnableToAddSection, line.number, rc), rc));
    return rc;
}

int SectionAdding::addExternalSectionsFromList(const std::string& listFile, bool& stopped)
{
    stopped = false;
    std::vector<std::string> lines;
    if (const StoreError rc = readSectionListFile(listFile, lines)) {
        notifier().show(Severity::Warning,
                        storeMessage("RixPView: Error reading file '%s' to the project, rc=%d.", listFile, rc));
        stopped = true;
        return 0;
    }
    int added = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = addListLine(lines[i], static_cast<int>(i + 1));
        if (r < 0) {
            stopped = true;
            break;
        }
        added += r;
    }
    return added;
}

void SectionAdding::onProjectAddExternalSections()
{
    ExternalSectionSpec spec;
    spec.init();
    if (!dialogs_ || !dialogs_->runAddExternalSection(spec) || spec.kind == 0)
        return;
    if (spec.useListFile) {
        bool stopped = false;
        const int added = addExternalSectionsFromList(spec.listFile, stopped);
        if (stopped) {
            // What was added before the failing line is listed all the same.
            if (added > 0)
                refresh();
            return;
        }
    } else if (addExternalSection(spec, spec.externalFile, kNoSection) != err::Ok) {
        return;
    }
    // Reached only when nothing failed; a stopped list returns above without the capacity note.
    reportSectionCount();
    refresh();
}

int SectionAdding::editExternalSection(codenum code)
{
    if (!store_.isValidCode(code))
        return 0;
    const SectionEntry& stored = store_.getSectionRecord(code).entry;
    // The open check comes first because its result differs: an open section counts as handled
    // (1), while a retired or non-external one gives 0.
    if (store_.isSectionOpen(code) || stored.level == sectionattr::kLevelSaved) {
        statusSink().showText(bilingual("The section is open for editing.", "La section est ouverte en édition."));
        return 1;
    }
    if (store_.isRetired(code)) {
        statusSink().showString(kStatusRetired);
        return 0;
    }
    if (stored.level != sectionattr::kLevelExternal) {
        statusSink().showString(kStatusNotExternal);
        return 0;
    }
    std::string storedPath;
    if (stored.attributeMask & sectionattr::kExtOutsideFile) {
        // The dialog still opens without the stored name, so the user can name the file again.
        const StoreError rc = store_.readSectionSourceName(code, storedPath);
        if (rc != err::Ok && rc != err::NoStoredText)
            notifier().show(Severity::Warning,
                            storeMessage("RixPView: Unable to read the file name of section '%s', rc=%d.",
                                         store_.getSectionNumberText(code), rc));
    }
    ExternalSectionSpec spec;
    specFromEntry(spec, stored, storedPath);
    if (!dialogs_ || !dialogs_->runEditExternalSection(spec, stored) || spec.kind == 0)
        return 0;
    // A new outside file makes a new version: the current code is passed as the one to replace,
    // and the add then takes spec.newFile rather than the file argument.
    if (spec.editResult == 2) {
        if (addExternalSection(spec, spec.externalFile, code) == err::Ok)
            refresh();
        return 1;
    }
    bool changed = false;
    // The record is fetched again inside the callback and marked changed only when a field really
    // differs. If the callback does not run, changed stays false and no refresh follows.
    const StoreError rc = store_.changeSectionProperties(code, cmd::EditExtSection, [&] {
        changed = applySpecToEntry(store_.getSectionRecord(code).entry, spec) != 0;
        if (changed)
            store_.markSectionChanged(code);
    });
    if (rc == err::LockNotHeld)
        notifier().show(Severity::Warning, commandRefusedText("change the external section"));
    if (changed)
        refresh();
    return 1;
}

} // namespace tamrin
