// Bringing projects into store slots and taking them out again: create, open,
// load, flush, save, discard and close, the change state behind the Save
// command, and the projects opened for link entries.
#include "store/project/RixPIO.h"

#include "store/project/ChangeMarks.h"

#include "platform/AppSingletons.h"
#include "platform/DecimalText.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "sectiontext/lineformat/AnsiCase.h"
#include "store/undo/ChkPoint.h"
#include "store/file/DiskProjectFile.h"
#include "store/file/FileWrites.h"
#include "store/file/RollbackJournal.h"
#include "platform/PrivateTemp.h"
#include "sectiontext/util/FileUtils.h"
#include "store/file/ProjectFileAccess.h"
#include "store/settings/SYSIO.h"

#include <algorithm>
#include <optional>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace tamrin {

namespace {

constexpr std::string_view kEnglishNewName = "NewProject";
constexpr std::string_view kFrenchNewName = "NouveauProjet";

// Whether sections stored from an edit are written at once in projects
// opened from a file (off when no system settings are installed).
bool autoSaveSectionEditsSetting()
{
    const SYSIO* sysio = appSingleton<SYSIO>();
    return sysio && sysio->settings.AutoSaveSectionEdits != 0;
}

template <std::size_t N>
void setName(std::array<char, N>& field, std::string_view name)
{
    field.fill('\0');
    std::copy_n(name.begin(), std::min(name.size(), N - 1), field.begin());
}

bool sameFontNameIgnoringCase(const FormatSettings& a, const FormatSettings& b)
{
    return toAnsiUpper(a.fontText()) == toAnsiUpper(b.fontText());
}

bool insidePrivateTemp(const std::string& path)
{
    const std::string& folder = privateTempFolder();
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// The header as flush writes it: version 1 while the project has at most 16
// groups (older readers know no more), 2 beyond; memory keeps what it had.
StoreError writeHeaderVersioned(RixPIOCore& store, int n)
{
    ProjectHeader& h = *store.slot(n).header;
    const bool manyGroups = store.slot(n).sections->groupCount > 16;
    if (manyGroups && h.version < ProjectHeader::kCurrentVersion)
        h.version = ProjectHeader::kCurrentVersion;
    const std::uint8_t kept = h.version;
    if (!manyGroups)
        h.version = ProjectHeader::kVersionUpTo16Groups;
    const StoreError e = store.writeProjectHeader(n);
    if (store.isSlotInUse(n))
        store.slot(n).header->version = kept;
    return e;
}

// Reads a group's stored block once and compares it with the block a write
// would put there; any difference means the group must be written.
bool storedBlockDiffers(RixPIOCore& store, int n, int g, const GroupBlock& expected)
{
    ProjectSlot& s = store.slot(n);
    static thread_local std::vector<std::uint8_t> stored(GroupBlock::kSize), memory(GroupBlock::kSize);
    if (s.file->readExact(s.sections->offset(g), stored) != err::Ok)
        return true;
    ByteWriter out(memory);
    expected.write(out);
    if (stored == memory)
        return false;
    if (!s.sections->table(g).layoutsClamped)
        return true;
    // Layouts clamped on reading are no change of the user's: compare with
    // the stored block clamped the same way.
    GroupBlock read;
    ByteReader in(stored);
    read.read(in);
    for (SectionRecord& record : read.records)
        record.layout.clampToGrid();
    ByteWriter again(stored);
    read.write(again);
    return stored != memory;
}

// Writes every group in use that has changed in memory or differs from the
// file. The last group in use always ends the chain on disk, even while undo
// keeps later groups loaded for redo.
StoreError flushGroups(RixPIOCore& store, int n)
{
    ProjectSlot& s = store.slot(n);
    SectionTable& t = *s.sections;
    for (int g = 1; g <= t.groupCount; ++g) {
        GroupRuntimeTable& rt = t.table(g);
        bool needs = rt.linkChanged || rt.countChanged || rt.anySectionChanged(t.itemCount(g));
        const bool shrunk = store.prepareShrunkBlock(n, g);
        GroupBlock& block = t.block(g);
        const std::uint32_t distance = block.distance;
        if (g == t.groupCount && !shrunk)
            block.distance = 0;
        if (!needs && s.file)
            needs = storedBlockDiffers(store, n, g, shrunk ? *t.spare : block);
        StoreError e = err::Ok;
        if (needs)
            e = store.writeGroupBlock(n, g, false);
        if (store.isSlotInUse(n))
            block.distance = distance;
        if (e)
            return e;
    }
    return err::Ok;
}

// Sections in use whose stored text cannot be read: their heads are read
// (neighbouring ones in one read) and checked against the file.
int countUnreadableTexts(RixPIOCore& store, int n)
{
    ProjectSlot& s = store.slot(n);
    SectionTable& t = *s.sections;
    std::vector<std::uint64_t> offsets;
    for (int g = 1; g <= t.groupCount; ++g)
        for (int i = 1; i <= t.itemCount(g); ++i)
            if (const std::uint64_t at = store.textRecordOffset(makeCodenum(n, g, i)))
                offsets.push_back(at);
    std::sort(offsets.begin(), offsets.end());
    constexpr std::uint64_t kSpan = 64 * 1024;
    const std::uint64_t size = s.file->size();
    std::vector<std::uint8_t> heads;
    int unreadable = 0;
    for (std::size_t first = 0; first < offsets.size();) {
        std::size_t last = first;
        while (last + 1 < offsets.size() && offsets[last + 1] + SectionTextRecord::kSize - offsets[first] <= kSpan)
            ++last;
        heads.resize(static_cast<std::size_t>(offsets[last] + SectionTextRecord::kSize - offsets[first]));
        std::size_t got = 0;
        if (s.file->readAt(offsets[first], heads, got) != err::Ok)
            got = 0;
        for (std::size_t k = first; k <= last; ++k) {
            const std::uint64_t at = offsets[k] - offsets[first];
            if (at + SectionTextRecord::kSize > got) {
                ++unreadable;
                continue;
            }
            const auto head = decodeRecord<SectionTextRecord>(
                std::span<const std::uint8_t, SectionTextRecord::kSize>(heads.data() + at, SectionTextRecord::kSize));
            if (head.checkAt(offsets[k], size) != err::Ok)
                ++unreadable;
        }
        first = last + 1;
    }
    return unreadable;
}

// The slot that has the file at path open, 0 when none has.
int slotHoldingFile(RixPIOCore& store, const std::string& path)
{
    for (int s = 1; s <= RixPIOCore::kSlots; ++s) {
        if (!store.isSlotInUse(s))
            continue;
        const auto* disk = dynamic_cast<const DiskProjectFile*>(store.slot(s).file.get());
        if (disk && sameFile(disk->fd(), path))
            return s;
    }
    return 0;
}

// Calls fn(code, linked slot) for every link entry whose project is open.
template <class Fn>
void forEachOpenLink(RixPIOCore& store, int n, Fn fn)
{
    SectionTable& t = *store.slot(n).sections;
    for (int g = 1; g <= t.groupCount; ++g) {
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(n, g, i);
            const std::uint32_t linked = store.linkedSlot(code);
            if (store.getSectionRecord(code).entry.kind == SectionEntry::kLink &&
                linked != GroupRuntimeTable::kNoLinkedSlot && store.isSlotInUse(static_cast<int>(linked)))
                fn(code, static_cast<int>(linked));
        }
    }
}

} // namespace

StoreError RixPIOCore::createProject(std::int32_t kind, int& outSlot, int language, int headerStyle,
                                 bool numberWidthAdjust, const std::string& path, bool createFile)
{
    const int n = firstFreeSlot();
    if (n == 0)
        return err::NoFreeSlot;
    std::unique_ptr<ProjectFile> file;
    std::string where = path;
    if (path.empty()) {
        // Never a guessable name in a shared folder: an exclusive file in
        // the process's private folder (an unused one still reserves the name
        // until discard removes it).
        LockedFile temp;
        if (createTemporaryProjectFile(temp, where) != err::Ok)
            return err::OpenFailed;
        if (createFile)
            file = std::make_unique<DiskProjectFile>(std::move(temp));
    } else if (createFile) {
        LockedFile made;
        if (createProjectFileAt(path, made) != err::Ok)
            return err::OpenFailed;
        file = std::make_unique<DiskProjectFile>(std::move(made));
    }
    occupySlot(n, std::move(file), std::move(where), ProjectSlot::kCreated, kind,
               static_cast<std::uint8_t>(language));
    ProjectSlot& s = slot(n);
    setName(s.header->name, language == 1 ? kFrenchNewName : kEnglishNewName);
    s.header->headerStyle = static_cast<std::uint8_t>((headerStyle & 0x07) | (numberWidthAdjust ? 0x80 : 0));
    s.writeEnd = s.savedEnd = 0;
    s.neverSaved = 1;
    outSlot = n;
    return err::Ok;
}

StoreError RixPIOCore::openProject(const std::string& path, int mode, int& outSlot)
{
    outSlot = 0;
    clearProblem();
    const int n = firstFreeSlot();
    if (n == 0)
        return err::NoFreeSlot;
    if (mode < ProjectSlot::kReadOnly || mode > ProjectSlot::kSharedWrite)
        return err::OpenFailed;
    LockedFile reader;
    std::uint64_t length = 0;
    std::string why;
    if (const StoreError e = openProjectFileForReading(path, reader, length, &why))
        return noteProblem(e, why);
    // A save that did not complete is undone before anything is read.
    if (const StoreError e = recoverUnfinishedSave(path))
        return e;
    std::unique_ptr<ProjectFile> file = std::make_unique<DiskProjectFile>(std::move(reader));
    ProjectHeader scratch;
    if (const StoreError e = checkProjectHeader(*file, &scratch))
        return noteProblem(e, e == err::NewerVersion ? "was written by a newer version of the program"
                              : e == err::NotProjectFile ? "is not a project file"
                                                         : "is cut short");

    StoreError result = err::Ok;
    int effective = mode;
    if (mode != ProjectSlot::kReadOnly) {
        if (mode == ProjectSlot::kWriteDenyOthers && scratch.readOnly)
            return noteProblem(err::ReadOnly, "is marked read-only");
        // One writer per file: a second writer is turned away (mode 2) or
        // carries on read-only (mode 3).
        LockedFile writer;
        const StoreError e = openProjectFileForWriting(path, writer, &why);
        if (e == err::Ok) {
            file = std::make_unique<DiskProjectFile>(std::move(writer));
        } else if (mode == ProjectSlot::kWriteDenyOthers) {
            return noteProblem(e, why);
        } else {
            // Why it is read-only stays known for the message.
            // Keeps the reason only; the result is the read-only code.
            (void)noteProblem(e, why);
            result = err::ReadOnly;
            effective = ProjectSlot::kReadOnly;
        }
    }
    occupySlot(n, std::move(file), path, effective);
    slot(n).autoSave = autoSaveSectionEditsSetting() ? 1 : 0;
    outSlot = n;
    return result;
}

StoreError RixPIOCore::recoverUnfinishedSave(const std::string& path)
{
    const std::string journal = RollbackJournal::pathFor(path);
    std::uint64_t oldSize = 0;
    std::vector<JournalRegion> regions;
    if (RollbackJournal::read(journal, oldSize, regions) == RollbackJournal::State::None)
        return err::Ok;
    // Only with the writer's lock: a journal beside a file another window
    // holds belongs to a save under way there.
    LockedFile writer;
    std::string why;
    const StoreError locked = openProjectFileForWriting(path, writer, &why);
    if (locked == err::ReadOnly)
        return noteProblem(err::OpenFailed, "is being saved in another window of Tamrin");
    if (locked != err::Ok)
        return noteProblem(err::OpenFailed, "has a save that did not complete, and it " + why +
                                                " to put it back as last saved");
    const RollbackJournal::State state = RollbackJournal::read(journal, oldSize, regions, &why);
    if (state == RollbackJournal::State::None)
        return err::Ok;
    if (state == RollbackJournal::State::Unreadable)
        return noteProblem(err::OpenFailed, "has a save that did not complete, and its journal cannot be read: " + why);
    DiskProjectFile file(std::move(writer));
    if (state == RollbackJournal::State::Valid) {
        filewrites::clearError();
        if (RollbackJournal::restore(file, oldSize, regions, true) != err::Ok)
            return noteProblem(err::OpenFailed, "could not be put back as last saved: " +
                                                    filewrites::causeText(filewrites::lastError()));
    }
    if (const int e = RollbackJournal::discard(journal))
        return noteProblem(err::OpenFailed, "has a journal of an unfinished save that cannot be removed: " +
                                                filewrites::causeText(e));
    notifier().show(Severity::Warning,
                    state == RollbackJournal::State::Valid
                        ? "WARNING: The last save of " + path +
                              " did not complete. The project has been put back as it was saved before it."
                        : "WARNING: The last save of " + path +
                              " stopped before it changed the file. The project is as it was last saved.");
    return err::Ok;
}

StoreError RixPIOCore::loadProject(int n)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    clearProblem();
    // The header and event readers release the slot when they fail.
    if (const StoreError e = readProjectHeader(n))
        return noteProblem(e, "is cut short");
    if (const StoreError e = readEventRecords(n))
        return e;
    const StoreError groups = readGroupBlocks(n);
    std::string message;
    if (const int reset = resetEditLevels(n, message))
        notifier().show(Severity::Info, formatMessage(loadString(202), {decimalText(reset)}));
    assignParentCodes(n, true);
    slot(n).unreadableTexts = countUnreadableTexts(*this, n);
    if (groups == err::Ok)
        return err::Ok;
    // What could not be read is still in the file; a write now would hang
    // new records on a chain no reader can follow, so the project is only
    // shown (Save As can still copy what was read into a new file).
    slot(n).openMode = ProjectSlot::kReadOnly;
    slot(n).forcedWrite = 0;
    return err::SectionDataErrors;
}

bool RixPIOCore::writesFile(int n) const
{
    const ProjectSlot& s = slot(n);
    return s.openMode != ProjectSlot::kReadOnly && (s.header->readOnly == 0 || s.forcedWrite);
}

StoreError RixPIOCore::flushProject(int n)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    ProjectSlot& s = slot(n);
    if (s.openMode == ProjectSlot::kReadOnly)
        return err::ReadOnly;
    clearProblem();
    if (!s.neverSaved && s.file) {
        if (const StoreError e = checkProjectHeader(*s.file))
            return e;
    }
    // A new file holds nothing until its header is written: closed untouched,
    // it would not open again.
    if (s.neverSaved && s.file && s.file->size() == 0)
        s.headerChanged = 1;
    // The writes are collected and then made all at once: a failure or a
    // crash at any point leaves the file as last saved, and a failure
    // leaves every change still marked for the next save.
    const ChangeMarks marks = ChangeMarks::capture(s);
    auto fail = [&](StoreError e) {
        s.pending = nullptr;
        marks.restore(s);
        return e;
    };
    std::optional<InPlaceUpdate> update;
    if (s.file) {
        update.emplace(*s.file);
        s.pending = &*update;
    }
    if (s.headerChanged) {
        if (const StoreError e = writeHeaderVersioned(*this, n))
            return fail(writeProblem(e));
    }
    for (std::size_t i = 0; i < s.events->size(); ++i) {
        if ((*s.events)[i].changed) {
            if (const StoreError e = writeEventRecord(n, i, false))
                return fail(writeProblem(e));
        }
    }
    if (const StoreError e = flushGroups(*this, n))
        return fail(writeProblem(e));
    s.pending = nullptr;
    if (update) {
        if (const StoreError e = commitInPlace(n, *update))
            return fail(e);
    }
    // What the file holds up to its write end is now the saved project;
    // text that undo took back stays in it, unreferenced, until Save As.
    s.savedEnd = s.writeEnd;
    s.endAfterRewrite = 0;
    if (ChkPoint* c = checkpoints()) {
        c->markCurrentSaved(n);
        c->markSectionsForDisplay(n);
        c->markUndoableSections(n);
    }
    return err::Ok;
}

StoreError RixPIOCore::saveProject(int n)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    // A project opened read-only is never written; it stays open.
    if (slot(n).openMode == ProjectSlot::kReadOnly)
        return err::ReadOnly;
    // A failed flush keeps the project open with every change, to be saved
    // again once the cause is mended.
    if (writesFile(n)) {
        if (const StoreError e = flushProject(n))
            return e;
    }
    slot(n).changedSinceSave = 0;
    // The slot was just saved, so it is in use: this cannot fail.
    (void)reassignParentCodes(n);
    return err::Ok;
}

StoreError RixPIOCore::discardProject(int n)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    ProjectSlot& s = slot(n);
    // Only the project's own writer may cut the file back: a reader's
    // discard must never take away what the writer appended.
    if (!s.neverSaved && s.file && s.openMode != ProjectSlot::kReadOnly && s.file->size() > s.savedEnd) {
        if (s.file->truncate(s.savedEnd) != err::Ok)
            notifier().show(Severity::Error, "A file error occurred while discarding changes to " + s.path + ".");
    }
    if (s.neverSaved) {
        // Delete the temporary file only while the path still names it.
        auto* disk = dynamic_cast<DiskProjectFile*>(s.file.get());
        const bool ours = disk ? sameFile(disk->fd(), s.path) : insidePrivateTemp(s.path);
        if (ours)
            ::unlink(s.path.c_str());
    }
    releaseSlot(n);
    return err::Ok;
}

StoreError RixPIOCore::closeProject(int n, bool discardChanges)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    if (slot(n).openMode == ProjectSlot::kReadOnly) {
        // Changes to a read-only project cannot be kept: drop them only when
        // the caller has said so.
        if (projectChangeState(n) != 0 && !discardChanges)
            return err::ReadOnly;
    } else if (writesFile(n)) {
        if (const StoreError e = flushProject(n))
            return e;
    }
    releaseSlot(n);
    return err::Ok;
}

int RixPIOCore::projectChangeState(int n)
{
    if (!isSlotInUse(n))
        return 0;
    const ProjectSlot& s = slot(n);
    SectionTable& t = *s.sections;
    for (int g = 1; g <= t.groupCount; ++g) {
        const GroupRuntimeTable& rt = t.table(g);
        if (rt.linkChanged || rt.countChanged || rt.anySectionChanged(t.itemCount(g)))
            return 2;
    }
    if (const ChkPoint* c = checkpoints()) {
        const UndoRedoInfo* current = c->currentCheckpoint(n);
        if (current && !current->saved)
            return 3;
    }
    if (s.headerChanged)
        return 1;
    for (const StoredEventRecord& e : *s.events)
        if (e.changed)
            return 1;
    return 0;
}

void RixPIOCore::markProjectUnchanged(int n)
{
    if (!isSlotInUse(n))
        return;
    ProjectSlot& s = slot(n);
    s.headerChanged = 0;
    s.changedSinceSave = 0;
    SectionTable& t = *s.sections;
    if (t.groupCount < 1)
        return;
    GroupRuntimeTable& rt = t.table(1);
    if (rt.anySectionChanged(GroupRuntimeTable::kItems)) {
        rt.groupChanged = 0;
        rt.sectionChanged.fill(0);
    }
    rt.linkChanged = 0;
    rt.countChanged = 0;
}

StoreError RixPIOCore::closeLinkedProjects(int n)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    StoreError last = err::Ok;
    forEachOpenLink(*this, n, [&](codenum code, int linked) {
        // A project opened for links goes with the last of them (read-only:
        // nothing to keep); one the user has open stays.
        if (linked != n && --slot(linked).linkReferences <= 0 && slot(linked).openedForLinks)
            last = closeProject(linked, true);
        setLinkedSlot(code, GroupRuntimeTable::kNoLinkedSlot);
    });
    return last;
}

int RixPIOCore::openLinkedProjects(int n)
{
    if (!isSlotInUse(n))
        return 0;
    int opened = 0;
    SectionTable& t = *slot(n).sections;
    for (int g = 1; g <= t.groupCount; ++g) {
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(n, g, i);
            if (getSectionRecord(code).entry.kind != SectionEntry::kLink ||
                linkedSlot(code) != GroupRuntimeTable::kNoLinkedSlot || !getSectionRecord(code).textOffset)
                continue;
            SectionTextRecord head;
            std::string stored;
            if (readTextRecord(n, textRecordOffset(code), head, &stored, nullptr) != err::Ok || stored.empty())
                continue;
            // The stored path comes from the file: it is resolved inside
            // the project's folder (an absolute path only where the user
            // chose one), and only a regular project file is opened
            // (openProject refuses anything else).
            const bool relative = getSectionRecord(code).entry.flags47 & SectionEntry::kKeepsDrive;
            if (relative && (stored[0] == '/' || stored[0] == '\\'))
                continue;
            const std::string local = localProjectPath(stored, slot(n).path);
            if (local.empty() || sameFile(local, slot(n).path))
                continue; // outside the folder, or the project itself
            // A project file already open is shared, never opened twice.
            int linked = slotHoldingFile(*this, local);
            if (linked == 0) {
                const StoreError rc = openProject(local, ProjectSlot::kReadOnly, linked);
                if (rc != err::Ok && rc != err::ReadOnly)
                    continue;
                if (loadProject(linked) != err::Ok) {
                    if (isSlotInUse(linked))
                        // Cleanup of a link that failed to load; the link is skipped either way.
                        (void)discardProject(linked);
                    continue;
                }
                slot(linked).openedForLinks = 1;
            }
            setLinkedSlot(code, static_cast<std::uint32_t>(linked));
            ++slot(linked).linkReferences;
            ++opened;
        }
    }
    return opened;
}

StoreError RixPIOCore::pushSectionSettings(int n)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    const FormatSettings& own = slot(n).header->format;
    forEachOpenLink(*this, n, [&](codenum, int linked) {
        FormatSettings& theirs = slot(linked).header->format;
        if (!sameFontNameIgnoringCase(own, theirs)) {
            trace(linked, kTraceLinked, "pushSectionSettings");
            theirs.fontName = own.fontName;
        }
        trace(linked, kTraceLinked, "pushSectionSettings");
        theirs.fontSize = own.fontSize;
    });
    return err::Ok;
}

} // namespace tamrin
