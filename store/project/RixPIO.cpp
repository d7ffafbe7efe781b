/*
 * Keeps the table of open projects and the basic operations on it: taking and releasing slots,
 * finding the record and runtime entry a codenum names, telling whether a section is retired,
 * wording errors, and writing into a file in place. The accessors follow a codenum to its slot,
 * group and item without checks, so a doubtful code must pass isValidCode first. A slot has no
 * header or section table until occupySlot has filled it. Failures share problem_, a text that is
 * cleared at the start of an in-place write and read back by problemText.
 */
#include "store/project/RixPIO.h"

#include "store/file/DiskProjectFile.h"
#include "store/project/ChangeMarks.h"
#include "store/file/FileWrites.h"
#include "store/undo/CommandLock.h"

namespace tamrin {

namespace {

std::size_t itemIndex(codenum code) { return static_cast<std::size_t>(codeItem(code) - 1); }

// retiredStamp hands out the address of this stamp, so it must outlive the call.
const DateStamp kEmptyStamp{};

} // namespace

RixPIOCore::RixPIOCore() = default;

RixPIOCore::~RixPIOCore()
{
    // Each slot goes through releaseSlot rather than plain destruction so that the release hook
    // still runs for it; whatever the hook uses must be alive until then.
    for (int n = 1; n <= kSlots; ++n)
        if (slot(n).inUse)
            releaseSlot(n);
}

// Gives 0, which is no slot number, when all slots are taken. The slot is not reserved: further
// calls give the same one until occupySlot sets inUse.
int RixPIOCore::firstFreeSlot() const
{
    for (int n = 1; n <= kSlots; ++n)
        if (!slot(n).inUse)
            return n;
    return 0;
}

// Overwrites the slot outright, without the link clearing and the hook of releaseSlot, so it must
// be given a free one. The file may be null, and the path is stored but not opened.
void RixPIOCore::occupySlot(int n, std::unique_ptr<ProjectFile> file, std::string path, int openMode, std::int32_t kind,
                        std::uint8_t language)
{
    ProjectSlot& s = slot(n);
    s = ProjectSlot{};
    s.inUse = 1;
    s.openMode = openMode;
    s.header = std::make_unique<ProjectHeader>(ProjectHeader::makeDefault(kind, language));
    s.sections = std::make_unique<SectionTable>();
    s.events = std::make_unique<std::vector<StoredEventRecord>>();
    // Positions are 32 bits wide, so the length is clamped: a file of 5 GiB gives 0xFFFFFFFF,
    // where a plain cast would wrap to 1 GiB. The size is read before the file is moved away.
    const std::uint64_t length = file ? file->size() : 0;
    s.writeEnd = s.savedEnd = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFFu));
    s.file = std::move(file);
    s.path = std::move(path);
}

void RixPIOCore::releaseSlot(int n)
{
    // Resetting the slot frees the header, the section table (keeping the
    // working files of edits not taken back), the event list and the file.
    slot(n) = ProjectSlot{};
    // By now the slot is marked free, so the walk skips it, and the hook, called last, finds
    // neither its data nor links to it.
    forgetLinksTo(n);
    if (releaseHook_)
        releaseHook_(n);
}

void RixPIOCore::forgetLinksTo(int n)
{
    // A project shared by link entries of others may be closed by its own
    // window: their links must not name its slot once it is free.
    for (int other = 1; other <= kSlots; ++other) {
        if (!isSlotInUse(other) || !slot(other).sections)
            continue;
        SectionTable& t = *slot(other).sections;
        for (int g = 1; g <= t.loadedGroups; ++g) {
            if (!t.isLoaded(g))
                continue;
            // When project 3 closes, entries elsewhere that hold 3 are reset; otherwise the next
            // project put in slot 3 would be taken for the linked one.
            for (std::uint32_t& linked : t.table(g).linkedSlot)
                if (linked == static_cast<std::uint32_t>(n))
                    linked = GroupRuntimeTable::kNoLinkedSlot;
        }
    }
}

// The tests run from the outside in, since each relies on the one before: the slot must be in use
// before its table is touched, and the group loaded before its items are counted.
bool RixPIOCore::isValidCode(codenum code) const
{
    if (isNoSection(code))
        return false;
    const int n = codeSlot(code);
    if (!isSlotInUse(n) || !slot(n).sections)
        return false;
    SectionTable& table = *slot(n).sections;
    const int group = codeGroup(code);
    return group <= table.groupCount && table.isLoaded(group) && codeItem(code) <= table.itemCount(group);
}

// The reference points into the loaded block, so a change made through it takes effect at once but
// sets no change flag; that is left to markSectionChanged.
SectionRecord& RixPIOCore::getSectionRecord(codenum code)
{
    return slot(codeSlot(code)).sections->block(codeGroup(code)).records[itemIndex(code)];
}

GroupRuntimeTable& RixPIOCore::runtime(codenum code) { return slot(codeSlot(code)).sections->table(codeGroup(code)); }

std::uint16_t RixPIOCore::getBaseCode(codenum code) { return runtime(code).baseCode[itemIndex(code)]; }
std::uint16_t RixPIOCore::getMasterCode(codenum code) { return runtime(code).masterCode[itemIndex(code)]; }

void RixPIOCore::clearPreChangeMasks(int n, int flag)
{
    if (flag != 0)
        return;
    SectionTable& table = *slot(n).sections;
    for (int g = 1; g <= table.loadedGroups; ++g)
        table.table(g).preChangeMask = 0;
}

std::uint16_t RixPIOCore::getListPosition(codenum code) { return runtime(code).listPosition[itemIndex(code)]; }

int RixPIOCore::setListPosition(codenum code, std::uint16_t position)
{
    if (isNoSection(code))
        return 0;
    runtime(code).listPosition[itemIndex(code)] = position;
    return 1;
}

void RixPIOCore::clearListPositions(int n)
{
    SectionTable& table = *slot(n).sections;
    for (int g = 1; g <= table.loadedGroups; ++g)
        table.table(g).listPosition.fill(0);
}

std::uint8_t RixPIOCore::getPageCount(codenum code) { return runtime(code).pageCount[itemIndex(code)]; }

int RixPIOCore::setPageCount(codenum code, std::uint8_t count)
{
    if (isNoSection(code))
        return 0;
    runtime(code).pageCount[itemIndex(code)] = count;
    return 1;
}

void RixPIOCore::resetPageCounts(int n)
{
    SectionTable& table = *slot(n).sections;
    for (int g = 1; g <= table.loadedGroups; ++g)
        table.table(g).pageCount.fill(GroupRuntimeTable::kUnknownPages);
}

std::uint32_t RixPIOCore::linkedSlot(codenum code) { return runtime(code).linkedSlot[itemIndex(code)]; }

int RixPIOCore::setLinkedSlot(codenum code, std::uint32_t linked)
{
    if (isNoSection(code))
        return 0;
    runtime(code).linkedSlot[itemIndex(code)] = linked;
    return 1;
}

// Null when the open section holds no layout. The store keeps ownership, and the pointer is dead
// after freeOpenSectionBuffers unless keepCopies was set.
HdrLayout* RixPIOCore::openSectionHdrLayout(codenum code) { return runtime(code).open[itemIndex(code)].layout.get(); }

FormatSettings* RixPIOCore::openSectionFormat(codenum code) { return runtime(code).open[itemIndex(code)].format.get(); }

EditRequest* RixPIOCore::editRequest(codenum code) { return runtime(code).editRequest[itemIndex(code)].get(); }

void RixPIOCore::setEditRequest(codenum code, std::shared_ptr<EditRequest> request)
{
    runtime(code).editRequest[itemIndex(code)] = std::move(request);
}

void RixPIOCore::freeEditRequest(codenum code) { runtime(code).editRequest[itemIndex(code)].reset(); }

void RixPIOCore::freeOpenSectionBuffers(codenum code, bool keepCopies)
{
    OpenSection& open = runtime(code).open[itemIndex(code)];
    open.text.reset();
    open.length = 0;
    open.textIsWorkingFile = false;
    open.workingFile = {};
    open.lastWord = 0;
    open.name.reset();
    if (!keepCopies) {
        open.layout.reset();
        open.format.reset();
    }
}

void RixPIOCore::clearSectionMarks(int n)
{
    SectionTable& table = *slot(n).sections;
    for (int g = 1; g <= table.loadedGroups; ++g)
        table.table(g).selectionMark.fill(0);
}

bool RixPIOCore::isSectionUnmarked(codenum code) { return runtime(code).selectionMark[itemIndex(code)] == 0; }

// Walks back over groups that hold no items. With counts 64, 3, 0 the answer is group 2, item 3;
// with no items at all it is kNoSection.
codenum RixPIOCore::lastSectionCode(int n) const
{
    const SectionTable& table = *slot(n).sections;
    for (int g = table.groupCount; g >= 1; --g) {
        const int items = table.itemCounts[static_cast<std::size_t>(g - 1)];
        if (items > 0)
            return makeCodenum(n, g, items);
    }
    return kNoSection;
}

// Only works out the code and adds nothing. Counts 64, 3 give group 2, item 4; counts 64, 64 give
// group 3, item 1.
codenum RixPIOCore::nextFreeCode(int n) const
{
    const SectionTable& table = *slot(n).sections;
    const int groups = table.groupCount;
    if (groups == 0)
        return kNoSection;
    const int items = table.itemCounts[static_cast<std::size_t>(groups - 1)];
    if (items < kItemsPerGroup)
        return makeCodenum(n, groups, items + 1);
    // A full 64th group leaves no code to give out.
    return groups < kMaxGroups ? makeCodenum(n, groups + 1, 1) : kNoSection;
}

bool RixPIOCore::successorDropped(codenum code)
{
    // Entries derived from a master never count as dropped, so for them the stamp alone decides in
    // isRetired.
    if (getSectionRecord(code).entry.isMasterDerived())
        return false;
    const std::uint16_t successor = runtime(code).firstSuccessor[itemIndex(code)];
    if (successor == 0)
        return false;
    SectionTable& table = *slot(codeSlot(code)).sections;
    // A successor holds the item in its low six bits and the group above them, both counted from
    // zero: 131 is 2 * 64 + 3, hence group 3, item 4. Zero has already been taken to mean no
    // successor.
    const int successorGroup = (successor >> 6) + 1;
    const int successorItem = (successor & 63) + 1;
    return successorGroup > table.groupCount || successorItem > table.itemCount(codeGroup(code));
}

bool RixPIOCore::isRetired(codenum code)
{
    if (isNoSection(code))
        return true;
    if (getSectionRecord(code).isRetired.empty())
        return false;
    // A replaced edit whose replacement undo has dropped is current again.
    return !successorDropped(code);
}

// Null only for kNoSection. Otherwise the result points to a stamp: the shared empty one when
// isRetired says no, even if the record still carries a date.
const DateStamp* RixPIOCore::retiredStamp(codenum code)
{
    if (isNoSection(code))
        return nullptr;
    return isRetired(code) ? &getSectionRecord(code).isRetired : &kEmptyStamp;
}

int RixPIOCore::getProjectHdrLayout(int n, HdrLayout*& layout)
{
    layout = &slot(n).header->layout;
    return slot(n).header->customLayout;
}

int RixPIOCore::getSectionHdrLayout(codenum code, HdrLayout*& layout)
{
    layout = &getSectionRecord(code).layout;
    return 1;
}

void RixPIOCore::markSectionChanged(codenum code)
{
    GroupRuntimeTable& t = runtime(code);
    t.sectionChanged[itemIndex(code)] = 1;
    t.groupChanged = 1;
}

// A noted problem wins over the table whatever rc is. The table texts are the rest of a sentence
// whose subject is the file, so a new entry has to follow that form; a code without an entry gives
// an empty string.
std::string RixPIOCore::problemText(StoreError rc) const
{
    if (!problem_.empty())
        return problem_;
    // What each code says of the file it met, so that no message is left
    // with a bare number.
    static constexpr struct {
        int code;
        const char* text;
    } kTexts[] = {
        {err::ReadOnly, "is open for writing in another window of Tamrin"},
        {err::LegacyNumberTooLarge, "holds a section number too large for a project"},
        {err::LegacyResourceBad, "has a resource file (.res) that cannot be read"},
        {err::NoFreeSlot, "cannot be opened: eight projects are open already"},
        {err::NoStoredText, "has a section without stored text"},
        {err::SectionOpen, "has a section that is being edited; close its editor first"},
        {err::SectionNotOpen, "has no edit under way for this section"},
        {err::AlreadyRetired, "has this section removed already"},
        {err::TooManyGroups, "already holds as many sections as a project can (4,096)"},
        {err::NotProjectFile, "is not a project file or is damaged"},
        {err::NewerVersion, "was written by a newer version of the program"},
        {err::BadSlot, "is not open"},
        {err::LockNotHeld, "is busy with another command; try again when it has finished"},
        {err::FileMissingForRead, "does not exist"},
        {err::NoTempName, "cannot get a working file: the temporary folder cannot be written"},
        {err::FileMissing, "does not exist"},
        {err::NothingToRemove, "has no exported file to delete"},
        {err::OpenFailed, "cannot be opened"},
        {err::PathNotFound, "is in a folder that does not exist"},
        {err::SeekFailed, "could not be read: it is shorter than its records say"},
        {err::ReadFailed, "could not be read"},
        {err::ShortRead, "is empty or cut short"},
        {err::WriteFailed, "could not be written"},
        {err::WorkingFileLocked, "has a working file that another program holds"},
        {err::WorkingFileUndeletable, "has a working file that cannot be deleted"},
        {err::NoName, "has no usable file name"},
        {err::DatabaseUnreadable, "is not a database or is damaged"},
        {err::DatabaseIndexRefused, "is a database whose index cannot be read"},
        {err::DatabaseOpenFailed, "is a database that cannot be opened"},
        {err::NothingToStore, "was given nothing to add"},
        {err::SectionDataErrors, "has section data that could not all be read"},
        {err::HeaderRebuild1, "has a section header that cannot be rebuilt"},
        {err::HeaderUnreadable, "has a section header that cannot be read"},
        {err::BufferTooShort, "holds a section too short to have a header"},
        {err::HeaderRebuild4, "has a section header that cannot be rebuilt"},
        {err::HeaderRebuild5, "has a section header that cannot be rebuilt"},
        {err::ConversionFailed, "is a structured section that gave no text"},
        {err::Cancelled, "was not changed: the command was cancelled"},
    };
    for (const auto& t : kTexts)
        if (t.code == rc)
            return t.text;
    return {};
}

// The leading space lets the sentence follow another one. Apart from a lock not held and a failed
// write with a noted cause, a code adds nothing.
std::string RixPIOCore::writeFailureSentence(StoreError rc) const
{
    if (rc == err::LockNotHeld)
        return " " + commandBusySentence();
    return rc == err::WriteFailed && !problem_.empty() ? " The project file " + problem_ + "." : std::string();
}

// Keeps the first cause: a text already noted is not overwritten, unlike in noteProblem. The code
// comes back unchanged so that callers can return the call itself.
StoreError RixPIOCore::writeProblem(StoreError rc)
{
    if (rc == err::WriteFailed && problem_.empty())
        problem_ = "could not be written: " + filewrites::causeText(filewrites::lastError());
    return rc;
}

// Both are cleared together; an error left in filewrites could otherwise be reported as the cause
// of a later failed write.
void RixPIOCore::clearProblem()
{
    problem_.clear();
    filewrites::clearError();
}

StoreError RixPIOCore::noteProblem(StoreError rc, std::string text)
{
    problem_ = std::move(text);
    return rc;
}

// Only a project backed by a disk file has a journal path; another kind of file, or none, gives an
// empty string.
std::string RixPIOCore::journalPath(int n) const
{
    const ProjectSlot& s = slot(n);
    return dynamic_cast<const DiskProjectFile*>(s.file.get()) ? RollbackJournal::pathFor(s.path) : std::string();
}

StoreError RixPIOCore::commitInPlace(int n, InPlaceUpdate& update)
{
    if (const StoreError e = update.commit(journalPath(n), slot(n).savedEnd))
        return writeProblem(e);
    return err::Ok;
}

// Runs writes with the slot's pending target set, so record writers that use target() fill the
// update, which is committed only if writes succeeds. The callback must not start another in-place
// write on the same slot: the inner call would clear pending, and the writes after it would go
// straight to the file.
StoreError RixPIOCore::writeInPlace(int n, const std::function<StoreError()>& writes)
{
    ProjectSlot& s = slot(n);
    clearProblem();
    if (!s.file)
        return err::WriteFailed;
    const ChangeMarks marks = ChangeMarks::capture(s);
    InPlaceUpdate update(*s.file);
    s.pending = &update;
    StoreError e = writes();
    // Cleared before the commit and after a failure alike, because update is a local object and
    // must not stay reachable through the slot.
    s.pending = nullptr;
    if (e == err::Ok)
        e = commitInPlace(n, update);
    // Covers a failure in the callback as well as one in the commit, so the marks captured at the
    // start come back in both cases.
    if (e != err::Ok)
        marks.restore(s);
    return e;
}

StoreError RixPIOCore::failAndRelease(int n, StoreError error)
{
    releaseSlot(n);
    return error;
}

} // namespace tamrin
