// Versions of a section: the links between a record and the one it replaced,
// the runtime fields derived from them, retiring and restoring, marks, and
// the store's side of undo and redo.
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

#include "store/undo/ChkPoint.h"
#include "store/project/SectionNumber.h"

#include <algorithm>
#include <ctime>

namespace tamrin {

namespace {

constexpr std::uint16_t kUnassigned = kUnassignedCode;
constexpr int kLevelEditing = 5;
constexpr int kLevelCutLoose = 6;
// A chain longer than the project can hold means the stored links loop.
constexpr int kMaxChainSteps = 64 * 64;

std::size_t idx(codenum code) { return static_cast<std::size_t>(codeItem(code) - 1); }

// A local code holds the item in its low six bits and the group above them, both counted from 0:
// 130 is group 2 + 1 = 3, item 2 + 1 = 3. The item is compared with the block's count, not the
// items in use, so a record taken back by undo still passes.
bool isLoadedCode(const RixPIOCore& store, int n, std::uint16_t local)
{
    const SectionTable& t = *store.slot(n).sections;
    const int g = (local >> 6) + 1;
    if (!t.isLoaded(g))
        return false;
    return (local & 63) + 1 <= t.blocks[static_cast<std::size_t>(g - 1)]->count;
}

// The record code replaced, when that is a loaded record; none otherwise
// (stored links are checked before they are followed).
codenum replacedRecord(RixPIOCore& store, codenum code)
{
    const std::uint16_t word = store.getSectionRecord(code).replacedCode;
    if (!(word & SectionRecord::kReplacedFlag))
        return kNoSection;
    const int n = codeSlot(code);
    const std::uint16_t local = word & 0x0FFF;
    return isLoadedCode(store, n, local) ? codeInSlot(n, local) : kNoSection;
}

// With a chain mark set, a walk accepts only records of the same chain.
bool chainAllows(RixPIOCore& store, codenum from, codenum candidate)
{
    const std::uint16_t mark = store.runtime(from).chainMark[idx(from)];
    return mark == kUnassigned || store.getBaseCode(candidate) == store.getBaseCode(from);
}

} // namespace

// Joins a new record to the one it replaces and sets the runtime fields at once, without a full
// rebuild. A successor of 0 means none; when the first place is taken, the second is overwritten.
void RixPIOCore::linkVersion(codenum fresh, codenum replaced)
{
    GroupRuntimeTable& r = runtime(replaced);
    const std::size_t ri = idx(replaced);
    if (r.firstSuccessor[ri] == 0)
        r.firstSuccessor[ri] = localCode(fresh);
    else
        r.secondSuccessor[ri] = localCode(fresh);
    // This must precede the copy into fresh below: a replaced record without a base takes fresh as
    // its base, and fresh then copies that value and becomes its own base.
    if (r.baseCode[ri] == kUnassigned)
        r.baseCode[ri] = localCode(fresh);
    getSectionRecord(fresh).replacedCode = static_cast<std::uint16_t>(SectionRecord::kReplacedFlag | localCode(replaced));
    GroupRuntimeTable& f = runtime(fresh);
    f.baseCode[idx(fresh)] = r.baseCode[ri];
    f.masterCode[idx(fresh)] = r.masterCode[ri];
    markSectionChanged(fresh);
}

// Rebuilds a slot's runtime chain fields from the stored links, in two passes that rely on a
// replacing record having a higher code than the one it replaces. Without loadedForm, records
// beyond the counts in use still register as successors but hand down no base and receive no
// master code.
void RixPIOCore::assignParentCodes(int n, bool loadedForm)
{
    SectionTable& t = *slot(n).sections;
    for (int g = 1; g <= t.loadedGroups; ++g) {
        if (!t.isLoaded(g))
            continue;
        for (int i = 1; i <= static_cast<int>(GroupRuntimeTable::kItems); ++i)
            t.table(g).resetChain(i);
    }
    // Newest first: every record hands its base down to the one it replaced.
    for (int g = t.loadedGroups; g >= 1; --g) {
        if (!t.isLoaded(g))
            continue;
        for (int i = t.block(g).count; i >= 1; --i) {
            const codenum code = makeCodenum(n, g, i);
            const codenum r = replacedRecord(*this, code);
            if (isNoSection(r) || r == code)
                continue;
            GroupRuntimeTable& rt = runtime(r);
            const std::size_t ri = idx(r);
            const bool rMaster = getSectionRecord(r).entry.isMasterDerived();
            if (rt.firstSuccessor[ri] == 0)
                rt.firstSuccessor[ri] = localCode(code);
            else if (rMaster || rt.firstSuccessor[ri] != localCode(code))
                rt.secondSuccessor[ri] = localCode(code);
            GroupRuntimeTable& own = runtime(code);
            // No newer record handed this one a base, so it heads its chain. With 2 replacing 1
            // and 3 replacing 2, record 3 becomes its own base and gives it to 2, which gives it
            // to 1.
            if (own.baseCode[idx(code)] == kUnassigned)
                own.baseCode[idx(code)] = localCode(code);
            // A base already present means a second branch starts at r, so the earlier head is
            // marked before the base is overwritten. If 5 and 3 both replace 1, record 5 gets mark
            // 1 and the base of 1 becomes 3; the differing bases then let chainAllows stop a walk
            // from 5 at record 1.
            if (rt.baseCode[ri] != kUnassigned && !rMaster && isLoadedCode(*this, n, rt.baseCode[ri])) {
                const codenum base = codeInSlot(n, rt.baseCode[ri]);
                runtime(base).chainMark[idx(base)] = localCode(r);
            }
            if (loadedForm || (g <= t.groupCount && i <= t.itemCount(g)))
                rt.baseCode[ri] = own.baseCode[idx(code)];
        }
    }
    // Oldest first: the master code travels up the chain.
    const int groups = loadedForm ? t.loadedGroups : t.groupCount;
    // Ascending order lets a record copy a master code that is already final. If 1 is
    // master-derived, 2 replaces 1 and 3 replaces 2, both 2 and 3 end with master code 1.
    for (int g = 1; g <= groups; ++g) {
        if (!t.isLoaded(g))
            continue;
        const int items = loadedForm ? t.block(g).count : t.itemCount(g);
        for (int i = 1; i <= items; ++i) {
            const codenum code = makeCodenum(n, g, i);
            const codenum r = replacedRecord(*this, code);
            if (isNoSection(r) || r == code)
                continue;
            if (getSectionRecord(r).entry.isMasterDerived())
                runtime(r).masterCode[idx(r)] = localCode(r);
            runtime(code).masterCode[idx(code)] = runtime(r).masterCode[idx(r)];
        }
    }
}

StoreError RixPIOCore::reassignParentCodes(int n)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    assignParentCodes(n, false);
    return err::Ok;
}

// Finds the record that code replaced. With skip set it passes over cut-loose records and, if
// skipNotCopied is also set, those whose list position has bit 0x8000. When no acceptable record
// remains it returns false and leaves out untouched.
bool RixPIOCore::previousVersion(codenum code, bool skip, std::uint16_t& out, bool skipNotCopied)
{
    codenum p = replacedRecord(*this, code);
    if (isNoSection(p) || !chainAllows(*this, code, p))
        return false;
    for (int steps = 0; skip; ++steps) {
        const bool stepOver = getSectionRecord(p).entry.level == kLevelCutLoose ||
                              (skipNotCopied && (getListPosition(p) & 0x8000));
        if (!stepOver)
            break;
        const codenum q = replacedRecord(*this, p);
        if (isNoSection(q) || q == p || steps > kMaxChainSteps || !chainAllows(*this, code, q))
            return false;
        p = q;
    }
    out = localCode(p);
    return true;
}

// Follows the links to the oldest record of the same chain, or returns code's own local code when
// nothing older can be reached. A record at the filtered level ends the walk even if older ones
// exist.
std::uint16_t RixPIOCore::rootCode(codenum code)
{
    codenum cur = code;
    for (int steps = 0; steps < kMaxChainSteps; ++steps) {
        if (getSectionRecord(cur).entry.level == sectionattr::kLevelFiltered)
            break;
        const codenum p = replacedRecord(*this, cur);
        if (isNoSection(p) || p == cur || !chainAllows(*this, code, p))
            break;
        cur = p;
    }
    return localCode(cur);
}

// Starts at the base and walks back to the first record that is not retired. In a chain 1, 2, 3
// without master-derived records and with only 3 retired, asking for 1 gives 2. It fails for a
// master-derived code, a wholly retired chain or links that loop.
bool RixPIOCore::currentVersion(codenum code, codenum& out)
{
    if (getSectionRecord(code).entry.isMasterDerived())
        return false;
    const int n = codeSlot(code);
    const std::uint16_t base = getBaseCode(code);
    // A record with no link in either direction gets no base from assignParentCodes, so it is its
    // own current version unless retired.
    if (base == kUnassigned) {
        if (isRetired(code))
            return false;
        out = code;
        return true;
    }
    if (!isLoadedCode(*this, n, base))
        return false;
    codenum cur = codeInSlot(n, base);
    for (int steps = 0; steps < kMaxChainSteps; ++steps) {
        const SectionEntry& e = getSectionRecord(cur).entry;
        if (!isRetired(cur) && (steps == 0 || !e.isMasterDerived())) {
            out = cur;
            return true;
        }
        const codenum p = replacedRecord(*this, cur);
        if (isNoSection(p) || p == cur)
            return false;
        cur = p;
    }
    return false;
}

int RixPIOCore::setSectionRetired(codenum code, const std::tm* when)
{
    if (isNoSection(code))
        return 0;
    if (isRetired(code))
        return 1;
    const int n = codeSlot(code);
    trace(n, kTraceSection, "setSectionRetired");
    std::tm now{};
    if (!when) {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);
        when = &now;
    }
    SectionRecord& r = getSectionRecord(code);
    // The tm structure counts years from 1900 and months from 0, so 124 and 0 are stored as 2024
    // and 1.
    r.isRetired.set(when->tm_year + 1900, when->tm_mon + 1, when->tm_mday, when->tm_hour, when->tm_min, when->tm_sec);
    // A filtered record at the head of its chain is unlinked as well as retired, and the rebuild
    // then gives the older records a base without it. resetSectionRetired leaves records at
    // kLevelCutLoose retired.
    if (r.entry.level == sectionattr::kLevelFiltered && getBaseCode(code) == localCode(code)) {
        r.entry.level = kLevelCutLoose;
        r.replacedCode = 0;
        assignParentCodes(n, false);
    }
    markSectionChanged(code);
    return 1;
}

int RixPIOCore::resetSectionRetired(codenum code, int changed)
{
    if (isNoSection(code))
        return 0;
    SectionRecord& r = getSectionRecord(code);
    if (!isRetired(code) || r.entry.level == kLevelCutLoose)
        return 1;
    const int n = codeSlot(code);
    trace(n, kTraceSection, "resetSectionRetired");
    r.isRetired.clear();
    setSectionChanged(code, changed);
    codenum current = kNoSection;
    // Only -1 also separates the record from its first successor. The successor's stored link is
    // cleared, and the rebuild is needed because the runtime fields still describe the joined
    // chain.
    if (changed == -1 && currentVersion(code, current)) {
        const std::uint16_t successor = runtime(code).firstSuccessor[idx(code)];
        if (successor != 0 && isLoadedCode(*this, n, successor)) {
            getSectionRecord(codeInSlot(n, successor)).replacedCode = 0;
            assignParentCodes(n, false);
        }
    }
    return 1;
}

// A value of -1 clears the section's flag and that of its whole group, 0 clears only the
// section's, and another value is stored for the section and raises the group's flag.
void RixPIOCore::setSectionChanged(codenum code, int value)
{
    GroupRuntimeTable& t = runtime(code);
    if (value == -1) {
        t.sectionChanged[idx(code)] = 0;
        t.groupChanged = 0;
        return;
    }
    t.sectionChanged[idx(code)] = static_cast<std::uint32_t>(value);
    if (value != 0)
        t.groupChanged = 1;
}

// Returns 0 when a master-derived record is refused, otherwise one for code plus one for each
// other record newly marked. On three unmarked, unretired versions, none master-derived, mode 2
// called on the middle one counts it, then the newest, then the oldest, and returns 3.
int RixPIOCore::markSection(codenum code, int mode, bool includeMaster)
{
    const SectionEntry& e = getSectionRecord(code).entry;
    if (e.isMasterDerived() && !includeMaster)
        return 0;
    auto markOf = [&](codenum c) -> std::uint32_t {
        const SectionEntry& x = getSectionRecord(c).entry;
        return (x.sourceType == 5 && !(x.attributeMask & sectionattr::kExtOutsideFile)) ? 1 : 2;
    };
    runtime(code).selectionMark[idx(code)] = markOf(code);
    if (mode == 0)
        return 1;
    const int n = codeSlot(code);
    if (mode == 1) {
        const codenum root = codeInSlot(n, rootCode(code));
        if (root != code && isSectionUnmarked(root)) {
            runtime(root).selectionMark[idx(root)] = 2;
            return 2;
        }
        return 1;
    }
    // Mode 2: the current version and every older one down to the first
    // master-derived record.
    codenum current = code;
    if (!currentVersion(code, current))
        current = code;
    int result = 1;
    if (isSectionUnmarked(current)) {
        runtime(current).selectionMark[idx(current)] = markOf(current);
        result = 2;
    }
    codenum cur = current;
    std::uint16_t prev = 0;
    for (int steps = 0; steps < kMaxChainSteps && previousVersion(cur, true, prev, false); ++steps) {
        const codenum p = codeInSlot(n, prev);
        if (p == cur)
            break;
        const bool master = getSectionRecord(p).entry.isMasterDerived();
        if (master && !includeMaster)
            break;
        if (isSectionUnmarked(p)) {
            runtime(p).selectionMark[idx(p)] = markOf(p);
            ++result;
        }
        if (master)
            break;
        cur = p;
    }
    return result;
}

int RixPIOCore::collectMarkedSections(int n, CodenumArray& out, DivisionHistogram* histogram)
{
    if (!isSlotInUse(n))
        return 0;
    SectionTable& t = *slot(n).sections;
    int collected = 0;
    for (int g = 1; g <= t.groupCount; ++g) {
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(n, g, i);
            if (isSectionUnmarked(code))
                continue;
            const SectionEntry& e = getSectionRecord(code).entry;
            const std::string_view number(e.number.data(), strnlen(e.number.data(), e.number.size()));
            const int key = divisionKey(number);
            // The division key sits in the top byte above the code, so sorting the values groups
            // them by division: key 3 with code 0x0085 is added as 0x03000085.
            out.add(static_cast<std::uint32_t>(key) << 24 | code);
            if (histogram) {
                ++histogram->counts[static_cast<std::size_t>(key)];
                histogram->highest = std::max(histogram->highest, key);
            }
            ++collected;
        }
    }
    return collected;
}

int RixPIOCore::resetEditLevels(int n, std::string& message)
{
    message.clear();
    if (!isSlotInUse(n))
        return 0;
    SectionTable& t = *slot(n).sections;
    int reset = 0;
    for (int g = 1; g <= t.loadedGroups; ++g) {
        if (!t.isLoaded(g))
            continue;
        for (int i = 1; i <= t.block(g).count; ++i) {
            const codenum code = makeCodenum(n, g, i);
            SectionEntry& e = getSectionRecord(code).entry;
            if (e.level != kLevelEditing)
                continue;
            e.level = sectionattr::kLevelEdited;
            markSectionChanged(code);
            ++reset;
        }
    }
    return reset;
}

// ---- undo and redo ----

int RixPIOCore::sectionsInUse(int n) const
{
    const SectionTable& t = *slot(n).sections;
    int total = 0;
    for (int g = 0; g < t.groupCount; ++g)
        total += t.itemCounts[static_cast<std::size_t>(g)];
    return total;
}

// Counts the records redo could bring back, those loaded but beyond the counts in use. With 10 of
// 14 records in use in group 2, the last in use, and 5 in group 3, the result is 4 + 5 = 9.
int RixPIOCore::sectionsRestorable(int n) const
{
    const SectionTable& t = *slot(n).sections;
    int total = 0;
    for (int g = std::max<int>(t.groupCount, 1); g <= t.loadedGroups; ++g) {
        const std::size_t gi = static_cast<std::size_t>(g - 1);
        if (!t.blocks[gi])
            break;
        const int inUse = g <= t.groupCount ? t.itemCounts[gi] : 0;
        total += std::max(0, t.blocks[gi]->count - inUse);
    }
    return total;
}

// Adjusts a replaced record's changed flag when its successor is taken back (dropping) or brought
// back. A preChangeMask bit says the flag was already set before, so dropping must leave it.
// Without the bit the two directions cancel: restoring raises a clear flag, and the next drop
// finds it set and clears it.
void RixPIOCore::restoreReplacedFlag(codenum replaced, bool dropping, bool& leaveUnsaved)
{
    GroupRuntimeTable& rt = runtime(replaced);
    const std::size_t i = idx(replaced);
    const bool pre = (rt.preChangeMask >> i) & 1;
    const bool changed = rt.sectionChanged[i] != 0;
    if (dropping) {
        if (pre && changed)
            return;
        if (!changed)
            markSectionChanged(replaced);
        else if (!pre)
            rt.sectionChanged[i] = 0;
        return;
    }
    if (changed) {
        leaveUnsaved = true;
        rt.preChangeMask |= std::uint64_t{1} << i;
        return;
    }
    markSectionChanged(replaced);
}

// Only the counts go down. The record stays in its block with its link, which is why
// replacedRecord still works on it below and restoreNextSection can bring it back.
codenum RixPIOCore::dropLastSection(int n, bool restore, std::uint16_t& replaced)
{
    replaced = kNoSection;
    const codenum last = lastSectionCode(n);
    if (isNoSection(last))
        return kNoSection;
    SectionTable& t = *slot(n).sections;
    const int g = codeGroup(last);
    // The first section goes like any other: the first group may hold no items.
    --t.itemCount(g);
    if (t.itemCount(g) == 0 && g > 1)
        t.groupCount = static_cast<std::uint16_t>(g - 1);
    const codenum was = replacedRecord(*this, last);
    if (!isNoSection(was)) {
        replaced = was;
        if (restore) {
            bool unused = false;
            restoreReplacedFlag(was, true, unused);
        }
    }
    return last;
}

codenum RixPIOCore::restoreNextSection(int n, bool restore, std::uint16_t& replaced, bool& leaveUnsaved)
{
    replaced = kNoSection;
    leaveUnsaved = false;
    SectionTable& t = *slot(n).sections;
    codenum code = kNoSection;
    const int g = t.groupCount;
    // The loaded records of the last group in use must be used up before the next group opens at
    // item 1, the reverse of the order in which dropLastSection took them back.
    if (g >= 1 && t.isLoaded(g) && t.itemCount(g) < t.block(g).count) {
        ++t.itemCount(g);
        code = makeCodenum(n, g, t.itemCount(g));
    } else if (g < t.loadedGroups && t.isLoaded(g + 1) && t.block(g + 1).count > 0) {
        t.groupCount = static_cast<std::uint16_t>(g + 1);
        t.itemCount(g + 1) = 1;
        code = makeCodenum(n, g + 1, 1);
    }
    if (isNoSection(code))
        return code;
    const codenum was = replacedRecord(*this, code);
    if (!isNoSection(was)) {
        replaced = was;
        if (restore)
            restoreReplacedFlag(was, false, leaveUnsaved);
    }
    return code;
}

void RixPIOCore::setPreChangeBit(codenum code, bool clear)
{
    if (isNoSection(code) || !isLoadedCode(*this, codeSlot(code), localCode(code)))
        return;
    const codenum r = replacedRecord(*this, code);
    if (isNoSection(r))
        return;
    const std::uint64_t bit = std::uint64_t{1} << idx(r);
    if (clear)
        runtime(r).preChangeMask &= ~bit;
    else
        runtime(r).preChangeMask |= bit;
}

void RixPIOCore::dropUndoneSections(int n)
{
    ChkPoint* chk = checkpoints();
    if (!isSlotInUse(n) || !chk || chk->undoPosition(n) == 0)
        return;
    // Must run before the trimming: afterwards the item count equals the block's count and the
    // undone records' offsets are gone, so the position could no longer be found.
    computeRewritePosition(n);
    SectionTable& t = *slot(n).sections;
    const int lastInUse = std::max<int>(t.groupCount, 1);
    // Goes from the last group down so that an emptied group is at the end when it is removed.
    // With 10 of 12 records in use in group 2 and group 3 wholly undone, group 3 goes and group 2
    // loses items 12 and 11. Group 1 stays even when empty.
    for (int g = t.loadedGroups; g >= lastInUse; --g) {
        if (!t.isLoaded(g))
            continue;
        const int keep = g <= t.groupCount ? t.itemCount(g) : 0;
        for (int i = t.block(g).count; i > keep; --i)
            dropRecord(n, makeCodenum(n, g, i));
        t.block(g).count = static_cast<std::uint16_t>(keep);
        t.table(g).countChanged = 1;
        t.table(g).groupChanged = 1;
        if (keep == 0 && g > 1 && g == t.loadedGroups)
            t.dropLastGroup();
    }
    // The last group in use ends the chain again.
    if (t.groupCount >= 1 && t.block(t.groupCount).distance != 0 && t.loadedGroups == t.groupCount) {
        t.block(t.groupCount).distance = 0;
        t.table(t.groupCount).linkChanged = 1;
        t.table(t.groupCount).groupChanged = 1;
    }
}

void RixPIOCore::dropRecord(int /*slot*/, codenum dropped)
{
    const codenum r = replacedRecord(*this, dropped);
    if (!isNoSection(r) && isValidCode(r) && isRetired(r)) {
        runtime(r).firstSuccessor[idx(r)] = 0;
        // No command lock here: a new command's checkpoint drops the undone
        // records while that command holds it, and the record must stand again.
        resetSectionRetired(r, ((runtime(r).preChangeMask >> idx(r)) & 1) ? 1 : 0);
    }
    getSectionRecord(dropped) = SectionRecord::makeUnused();
    GroupRuntimeTable& rt = runtime(dropped);
    rt.sectionChanged[idx(dropped)] = 0;
    // resetChain takes the 1-based item number while the arrays take idx. Clearing these fields
    // and the mask bit keeps the next record stored in this place from inheriting them.
    rt.resetChain(codeItem(dropped));
    rt.preChangeMask &= ~(std::uint64_t{1} << idx(dropped));
}

// Finds the file offset where the text of the undone records begins. A textOffset counts from the
// start of the group and 0 means no text: with the group at 5000, 3 items in use and offset 900 in
// record 4, the result is 5900.
std::uint32_t RixPIOCore::rewriteStartOf(int n, int g)
{
    SectionTable& t = *slot(n).sections;
    const std::uint32_t offset = t.offset(g);
    const int first = t.itemCount(g) + 1;
    if (first <= t.block(g).count && t.block(g).records[static_cast<std::size_t>(first - 1)].textOffset)
        return offset + t.block(g).records[static_cast<std::size_t>(first - 1)].textOffset;
    // The first undone record has no text, so the end of the nearest earlier text is taken. A head
    // that cannot be read sends the search one record further back; with none left, the result is
    // the end of the group block.
    for (int i = first - 1; i >= 1; --i) {
        const codenum code = makeCodenum(n, g, i);
        if (getSectionRecord(code).textOffset) {
            SectionTextRecord head;
            if (readTextRecord(n, textRecordOffset(code), head, nullptr, nullptr) == err::Ok)
                return static_cast<std::uint32_t>(textRecordOffset(code) + head.recordSize());
        }
    }
    return offset + static_cast<std::uint32_t>(GroupBlock::kSize);
}

void RixPIOCore::computeRewritePosition(int n)
{
    SectionTable& t = *slot(n).sections;
    const int g = t.groupCount;
    if (g < 1 || !t.isLoaded(g) || t.itemCount(g) >= t.block(g).count)
        return;
    slot(n).rewritePosition = rewriteStartOf(n, g);
}

void RixPIOCore::computeEndAfterRewrite(int n, int g)
{
    SectionTable& t = *slot(n).sections;
    if (!t.isLoaded(g) || t.itemCount(g) >= t.block(g).count)
        return;
    slot(n).endAfterRewrite = rewriteStartOf(n, g);
}

// Clears the stamps in the spare block and leaves the live records alone. Items are matched by
// position, so spare must hold the records of group g.
void RixPIOCore::clearStaleRetiredStamps(int n, int g)
{
    SectionTable& t = *slot(n).sections;
    GroupRuntimeTable& rt = t.table(g);
    for (int i = 1; i <= t.itemCount(g); ++i) {
        const codenum code = makeCodenum(n, g, i);
        if (successorDropped(code))
            t.spare->records[static_cast<std::size_t>(i - 1)].isRetired.clear();
    }
    (void)rt;
}

void RixPIOCore::clearRewritePosition(int n)
{
    if (isSlotInUse(n))
        slot(n).rewritePosition = 0;
}

bool RixPIOCore::autoSaves(int n) const { return isSlotInUse(n) && slot(n).autoSave != 0; }

// Group g maps to bit g - 1, so groups 1 and 3 give 5. A group without a runtime table leaves its
// bit clear.
std::uint64_t groupFlagMask(const SectionTable& t, std::uint32_t GroupRuntimeTable::*flag)
{
    std::uint64_t mask = 0;
    for (int g = 1; g <= t.loadedGroups; ++g) {
        const auto& rt = t.runtime[static_cast<std::size_t>(g - 1)];
        if (rt && (*rt).*flag)
            mask |= std::uint64_t{1} << (g - 1);
    }
    return mask;
}

std::uint64_t RixPIOCore::countChangedMask(int n) const
{
    return groupFlagMask(*slot(n).sections, &GroupRuntimeTable::countChanged);
}

std::uint64_t RixPIOCore::linkChangedMask(int n) const
{
    return groupFlagMask(*slot(n).sections, &GroupRuntimeTable::linkChanged);
}

// Toggling twice with one mask restores the flags but not groupChanged, which is only raised here.
// Groups that are not loaded are skipped.
void RixPIOCore::applyGroupFlags(int n, std::uint64_t mask, bool link, bool toggle)
{
    SectionTable& t = *slot(n).sections;
    for (int g = 1; g <= t.loadedGroups; ++g) {
        if (!((mask >> (g - 1)) & 1) || !t.isLoaded(g))
            continue;
        GroupRuntimeTable& rt = t.table(g);
        std::uint32_t& flag = link ? rt.linkChanged : rt.countChanged;
        flag = toggle ? !flag : 1;
        if (flag)
            rt.groupChanged = 1;
    }
}

void RixPIOCore::toggleCountChanged(int n, std::uint64_t mask) { applyGroupFlags(n, mask, false, true); }
void RixPIOCore::toggleLinkChanged(int n, std::uint64_t mask) { applyGroupFlags(n, mask, true, true); }
void RixPIOCore::setCountChanged(int n, std::uint64_t mask) { applyGroupFlags(n, mask, false, false); }
void RixPIOCore::setLinkChanged(int n, std::uint64_t mask) { applyGroupFlags(n, mask, true, false); }

} // namespace tamrin
