// Save As: the project rewritten densely into a new file. Records that are
// no longer wanted are dropped, the rest renumbered in their old order with
// their version links remapped, and only the texts still referenced copied.
// The new file is written beside the target and renamed over it only when
// complete, so a failure leaves whatever the target held before.
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

#include "platform/PathParts.h"
#include "store/undo/ChkPoint.h"
#include "store/file/DiskProjectFile.h"
#include "store/file/FileWrites.h"
#include "store/file/ProjectFileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <span>
#include <unistd.h>
#include <vector>

namespace tamrin {

namespace {

constexpr std::uint32_t kFirstEventOffset = ProjectHeader::kSize;
constexpr std::uint16_t kNotCopied = 0x8000;

std::string withoutExtension(const std::string& name)
{
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A file the user made read-only: no write permission for us, or no write
// bit at all (which a user with every right still means as read-only).
bool madeReadOnly(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Sequential writes through a buffer, so thousands of small records cost a
// few system calls.
class BufferedWriter {
public:
    explicit BufferedWriter(ProjectFile& file) : file_(file) { buffer_.reserve(kSize); }
    bool put(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        if (buffer_.size() + size > kSize && !flush())
            return false;
        if (size >= kSize)
            return writeOut({p, size});
        buffer_.insert(buffer_.end(), p, p + size);
        return true;
    }
    bool flush()
    {
        const bool ok = writeOut(buffer_);
        buffer_.clear();
        return ok;
    }
    std::uint64_t position() const { return written_ + buffer_.size(); }

private:
    static constexpr std::size_t kSize = 1 << 20;
    bool writeOut(std::span<const std::uint8_t> bytes)
    {
        if (bytes.empty())
            return true;
        if (file_.writeAt(written_, bytes) != err::Ok)
            return false;
        written_ += bytes.size();
        return true;
    }
    ProjectFile& file_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t written_ = 0;
};

// Step 5 of the rules: whether the record goes into the new file.
bool copiedBySaveAs(RixPIOCore& store, codenum code)
{
    const SectionRecord& r = store.getSectionRecord(code);
    const SectionEntry& e = r.entry;
    const bool retired = store.isRetired(code);
    if (retired && e.sourceType == 6)
        return false;
    if (r.textOffset) {
        SectionTextRecord head;
        const bool edited = e.sourceType == 5 && !(e.attributeMask & sectionattr::kExtOutsideFile);
        if (!edited &&
            store.readTextRecord(codeSlot(code), store.textRecordOffset(code), head, nullptr, nullptr) != err::Ok)
            return false;
    }
    if (!retired)
        return true;
    return !((e.attributeMask & (sectionattr::kMarkEdited | sectionattr::kMarkResized)) || e.kind == 6 ||
             e.level == sectionattr::kLevelTempContents);
}

// Places a copied record in the new slot as adding it would, without writing:
// groups and the event record get the offsets the final write gives them.
codenum placeSaveAsRecord(RixPIOCore& store, int n, const SectionEntry& entry)
{
    ProjectSlot& s = store.slot(n);
    SectionTable& t = *s.sections;
    if (s.writeEnd == 0)
        s.writeEnd = ProjectHeader::kSize;
    if (s.events->empty()) {
        s.events->push_back({EventRecord::makeFresh(), s.writeEnd, true});
        s.writeEnd += EventRecord::kSize;
    }
    if (t.groupCount == 0 || t.itemCount(t.groupCount) >= RixPIOCore::kItemsPerGroup) {
        if (t.groupCount >= RixPIOCore::kMaxGroups)
            return kNoSection;
        const int g = t.addGroup(s.writeEnd);
        s.writeEnd += GroupBlock::kSize;
        if (g > 1)
            t.block(g - 1).distance = t.offset(g) - t.offset(g - 1);
    }
    const int g = t.groupCount;
    const int item = ++t.itemCount(g);
    t.block(g).count = static_cast<std::uint16_t>(item);
    SectionRecord& r = t.block(g).records[static_cast<std::size_t>(item - 1)];
    r = SectionRecord::makeUnused();
    r.entry = entry;
    return makeCodenum(n, g, item);
}

void copyHeaderForSaveAs(RixPIOCore& store, int from, int to, const std::string& target)
{
    const ProjectHeader& o = *store.slot(from).header;
    ProjectHeader& h = *store.slot(to).header;
    h.language = o.language;
    h.name = o.name;
    h.headerStyle = o.headerStyle;
    h.customLayout = o.customLayout;
    h.kept99 = o.kept99;
    h.layout = o.layout;
    h.layout.recountRows();
    h.kept260 = o.kept260;
    h.word420 = o.word420;
    h.word432 = o.word432;
    h.flagsSet = o.flagsSet;
    h.flagValues = o.flagValues;
    h.copyBatchCounter = o.copyBatchCounter;
    h.word440 = o.word440;
    h.margins = o.margins;
    h.format = o.format;
    h.locFlags = o.locFlags;
    h.kept482 = o.kept482;
    h.word484 = o.word484;
    h.locSuffix = o.locSuffix;
    h.word580 = o.word580;
    h.word582 = o.word582;
    h.word584 = o.word584;
    h.readOnly = 0;
    const std::string_view oldName(o.name.data(), strnlen(o.name.data(), o.name.size()));
    if (oldName == "NewProject" || oldName == "NouveauProjet") {
        const std::string stem = withoutExtension(namePart(target)).substr(0, 80);
        h.name.fill('\0');
        std::copy(stem.begin(), stem.end(), h.name.begin());
    }
    store.slot(to).headerChanged = 1;
}

struct SaveAsCopy {
    codenum to;
    std::uint64_t textAt;   // the old text record's file offset
    std::uint64_t textSize; // 0: no text
};

// Step 7: header, event record, then each group block followed by the text
// records of its sections, in the order the layout gave them.
StoreError writeSaveAsFile(RixPIOCore& store, int from, int to, const std::vector<SaveAsCopy>& copies,
                           ProjectFile& file)
{
    ProjectSlot& ns = store.slot(to);
    ProjectFile* source = store.slot(from).file.get();
    BufferedWriter out(file);
    const auto header = encodeRecord(*ns.header);
    if (!out.put(header.data(), header.size()))
        return err::WriteFailed;
    if (ns.events->empty())
        return out.flush() ? err::Ok : err::WriteFailed;
    const auto event = encodeRecord(ns.events->front().record);
    if (out.position() != kFirstEventOffset || !out.put(event.data(), event.size()))
        return err::WriteFailed;
    SectionTable& t = *ns.sections;
    std::vector<std::uint8_t> block(GroupBlock::kSize);
    std::vector<std::uint8_t> chunk;
    int written = 0;
    for (const auto& [code, textAt, textSize] : copies) {
        const int g = codeGroup(code);
        if (g > written) {
            if (out.position() != t.offset(g))
                return err::WriteFailed;
            ByteWriter w(block);
            t.block(g).write(w);
            if (!out.put(block.data(), block.size()))
                return err::WriteFailed;
            written = g;
        }
        if (textSize == 0)
            continue;
        if (out.position() != store.textRecordOffset(code))
            return err::WriteFailed;
        // The text record goes over as it is stored: head, name, text, fill.
        for (std::uint64_t done = 0; done < textSize;) {
            const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(textSize - done, 1 << 20));
            chunk.resize(part);
            if (!source)
                return err::ReadFailed;
            if (const StoreError e = source->readExact(textAt + done, chunk))
                return e;
            if (!out.put(chunk.data(), part))
                return err::WriteFailed;
            done += part;
        }
    }
    return out.flush() ? err::Ok : err::WriteFailed;
}

} // namespace

StoreError RixPIOCore::saveProjectAs(int n, const std::string& newPath, int& outSlot, std::int32_t kind,
                                 bool replaceReadOnly)
{
    outSlot = 0;
    clearProblem();
    if (!isSlotInUse(n))
        return err::BadSlot;
    ProjectSlot& old = slot(n);
    std::string name = namePart(newPath);
    if (name.empty())
        name = namePart(old.path);
    const std::string target = folderPart(newPath) + withoutExtension(name) + ".spp";
    if (!replaceReadOnly && madeReadOnly(target))
        return noteProblem(err::ReadOnly, "is read-only");

    int fresh = 0;
    if (const StoreError e = createProject(kind, fresh, old.header->language, 0, (old.header->headerStyle & 0x80) != 0,
                                           target, false))
        return e;
    ChkPoint* chk = checkpoints();
    if (chk)
        chk->suspend(fresh, cmd::SaveAsProject);
    // Every failure from here gives the new slot up again.
    auto fail = [&](StoreError e) {
        if (chk)
            chk->resume(fresh, cmd::SaveAsProject);
        releaseSlot(fresh);
        return e;
    };
    clearListPositions(n);
    copyHeaderForSaveAs(*this, n, fresh, target);

    // Lay the new project out: records in their old order, each text right
    // behind its record's group block.
    std::vector<SaveAsCopy> copies;
    ProjectSlot& ns = slot(fresh);
    SectionTable& t = *old.sections;
    for (int g = 1; g <= t.groupCount; ++g) {
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum from = makeCodenum(n, g, i);
            if (!copiedBySaveAs(*this, from)) {
                setListPosition(from, kNotCopied);
                continue;
            }
            if (runtime(from).open[static_cast<std::size_t>(i - 1)].text)
                return fail(err::SectionOpen);
            const SectionRecord& src = getSectionRecord(from);
            SectionEntry entry = src.entry;
            if (entry.sourceType == 8)
                entry.sourceType = 10;
            trace(fresh, kTraceSection, "addSection");
            const codenum to = placeSaveAsRecord(*this, fresh, entry);
            if (isNoSection(to))
                return fail(err::TooManyGroups);
            setListPosition(from, localCode(to));
            SectionRecord& dst = getSectionRecord(to);
            dst.isRetired = src.isRetired;
            dst.format = src.format;
            dst.layout = src.layout;
            dst.kept450 = src.kept450;
            dst.copyBatch = src.copyBatch;
            SaveAsCopy c{to, 0, 0};
            if (src.textOffset) {
                SectionTextRecord head;
                c.textAt = textRecordOffset(from);
                if (const StoreError e = readTextRecord(n, c.textAt, head, nullptr, nullptr))
                    return fail(e);
                c.textSize = head.recordSize();
                dst.textOffset = ns.writeEnd - ns.sections->offset(codeGroup(to));
                ns.writeEnd += static_cast<std::uint32_t>(c.textSize);
            }
            std::uint16_t previous = 0;
            if (previousVersion(from, true, previous, true)) {
                const std::uint16_t mapped = getListPosition(codeInSlot(n, previous));
                if (!(mapped & kNotCopied))
                    dst.replacedCode = static_cast<std::uint16_t>(SectionRecord::kReplacedFlag | mapped);
            }
            copies.push_back(c);
        }
    }
    ns.header->version = ns.sections->groupCount <= 16 ? ProjectHeader::kVersionUpTo16Groups
                                                       : ProjectHeader::kCurrentVersion;

    auto* oldDisk = dynamic_cast<DiskProjectFile*>(old.file.get());
    FileBeside beside(target, oldDisk ? oldDisk->fd() : -1);
    if (const StoreError e = beside.create())
        return fail(noteProblem(e, filewrites::lastError() ? "cannot be written: " +
                                                                 filewrites::causeText(filewrites::lastError())
                                                           : "is open for writing in another window of Tamrin"));
    {
        // A second descriptor on the staged file for the record writers; the
        // lock belongs to the open file both share.
        LockedFile view;
        view.adopt(::fcntl(beside.fd(), F_DUPFD_CLOEXEC, 0));
        if (!view.isOpen())
            return fail(err::WriteFailed);
        std::unique_ptr<ProjectFile> staged = std::make_unique<DiskProjectFile>(std::move(view));
        if (stagedFileHook_)
            staged = stagedFileHook_(std::move(staged));
        if (const StoreError e = writeSaveAsFile(*this, n, fresh, copies, *staged))
            return fail(writeProblem(e));
        if (const StoreError e = staged->sync())
            return fail(writeProblem(e));
    }
    if (const StoreError e = beside.commit())
        return fail(writeProblem(e));

    ns.file = std::make_unique<DiskProjectFile>(beside.release());
    ns.path = target;
    ns.neverSaved = 0;
    ns.headerChanged = 0;
    for (StoredEventRecord& e : *ns.events)
        e.changed = false;
    SectionTable& nt = *ns.sections;
    for (int g = 1; g <= nt.groupCount; ++g) {
        GroupRuntimeTable& rt = nt.table(g);
        rt.groupChanged = rt.linkChanged = rt.countChanged = 0;
        rt.sectionChanged.fill(0);
    }
    ns.savedEnd = ns.writeEnd;
    assignParentCodes(fresh, false);

    // The old slot is in use and its links were opened read-only: neither can fail.
    (void)closeLinkedProjects(n);
    (void)discardProject(n);
    if (chk)
        chk->resume(fresh, cmd::SaveAsProject);
    outSlot = fresh;
    return err::Ok;
}

} // namespace tamrin
