// Comparing two versions of a section: both meta lists are cut at their PART
// headings, each pair of segments is aligned (equal runs from the start and
// from the end, then equal units in between), and the other version's vanished
// units are merged into this list as copies marked deleted.
#include "sectiontext/meta/DocExportMeta.h"

#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/util/ExportStrings.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamrin {
namespace {

constexpr std::size_t npos = static_cast<std::size_t>(-1);

enum Status { Undefined = 0, StartMatch = 1, EndMatch = 2, InsideMatch = 3, Added = 4, Deleted = 5 };

// The page-layout switches the merge looks at.
constexpr int kGoRightToLeft = 9;  // GORToL
constexpr int kGoLeftToRight = 7;  // GOLToR

// The records whose text is compared: titles, PART headings, paragraphs,
// spec notes, and runs of table lines, so that a changed table shows too.
bool isUnit(int type)
{
    return type == MetaCSCTtl || type == MetaRixTtl || type == MetaPart || type == MetaSpecNote || type == MetaPara ||
           type == MetaTable || type == MetaRtTbl;
}
bool isBlank(int type) { return type == MetaBlnkFull || type == MetaBlnkPart; }
bool isTitle(int type) { return type == MetaCSCTtl || type == MetaRixTtl; }

std::string trimTrailingWhite(const std::string& s)
{
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) --n;
    return s.substr(0, n);
}

struct Segment {
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last record
};

// One version as the compare sees it: records, their plain texts (made once)
// and their partners in the other version.
struct Side {
    explicit Side(MyMetaList& l) : list(l), partner(l.size(), npos)
    {
        plain.reserve(l.size());
        for (const auto& r : l.records) plain.push_back(isBlank(r->type) ? std::string() : htmlToPlainText(r->text));
    }
    DocMeta& at(std::size_t i) const { return *list.records[i]; }
    bool matched(std::size_t i) const { return partner[i] != npos; }

    MyMetaList& list;
    std::vector<std::string> plain;
    std::vector<std::size_t> partner;
};

bool equal(const Side& a, std::size_t i, const Side& b, std::size_t j)
{
    const int type = a.at(i).type;
    if (type != b.at(j).type) return false;
    return isBlank(type) || a.plain[i] == b.plain[j];
}

void link(Side& a, std::size_t i, Side& b, std::size_t j, int status)
{
    a.partner[i] = j;
    b.partner[j] = i;
    a.at(i).compareStatus = status;
    b.at(j).compareStatus = status;
}

// Where PART 1, 2 and 3 begin (npos when missing); false when a PART number
// repeats or the PARTs stand out of order, so that the cut cannot be trusted.
bool partStarts(const MyMetaList& list, std::array<std::size_t, 3>& starts)
{
    starts.fill(npos);
    bool any = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DocMeta& r = *list.records[i];
        if (r.type != MetaPart || r.number.empty() || r.number[0] < '1' || r.number[0] > '3') continue;
        const auto k = static_cast<std::size_t>(r.number[0] - '1');
        if (starts[k] != npos) return false;
        for (std::size_t later = k + 1; later < 3; ++later)
            if (starts[later] != npos) return false;
        starts[k] = i;
        any = true;
    }
    return any;
}

// The segments of both versions, in pairs. Both are cut at the same PARTs
// when each has its PART headings once and in order; otherwise (no PARTs on
// either side, PARTs on one side only, out of order or not the same PARTs)
// the two whole lists are one pair, so no difference can go unmarked.
std::vector<std::pair<Segment, Segment>> segmentPairs(const MyMetaList& mine, const MyMetaList& theirs)
{
    std::array<std::size_t, 3> a{}, b{};
    const bool cutA = partStarts(mine, a);
    const bool cutB = partStarts(theirs, b);
    bool same = cutA && cutB;
    for (std::size_t k = 0; same && k < 3; ++k) same = (a[k] == npos) == (b[k] == npos);
    if (!same) return {{Segment{0, mine.size()}, Segment{0, theirs.size()}}};
    std::vector<std::pair<Segment, Segment>> pairs;
    Segment sa{0, 0}, sb{0, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        if (a[k] == npos) continue;
        sa.end = a[k];
        sb.end = b[k];
        pairs.push_back({sa, sb});
        sa.begin = a[k];
        sb.begin = b[k];
    }
    sa.end = mine.size();
    sb.end = theirs.size();
    pairs.push_back({sa, sb});
    return pairs;
}

// Phases 1 to 4 on one pair of segments.
void align(Side& mine, const Segment& sm, Side& theirs, const Segment& st)
{
    std::size_t i = sm.begin, j = st.begin;
    while (i < sm.end && j < st.end && equal(mine, i, theirs, j)) {
        link(mine, i, theirs, j, StartMatch);
        ++i;
        ++j;
    }
    std::size_t ie = sm.end, je = st.end;
    while (ie > i && je > j && equal(mine, ie - 1, theirs, je - 1)) {
        link(mine, ie - 1, theirs, je - 1, EndMatch);
        --ie;
        --je;
    }
    // The first unmatched equal unit of the other middle, found through its
    // type and plain text rather than by a scan for every record.
    std::unordered_map<std::string, std::vector<std::size_t>> waiting;
    for (std::size_t k = je; k-- > j;)
        if (isUnit(theirs.at(k).type))
            waiting[std::to_string(theirs.at(k).type) + '\n' + theirs.plain[k]].push_back(k);
    for (std::size_t k = i; k < ie; ++k) {
        if (mine.matched(k) || !isUnit(mine.at(k).type)) continue;
        auto it = waiting.find(std::to_string(mine.at(k).type) + '\n' + mine.plain[k]);
        if (it != waiting.end() && !it->second.empty()) {
            link(mine, k, theirs, it->second.back(), InsideMatch);
            it->second.pop_back();
        } else {
            mine.at(k).compareStatus = Added;
        }
    }
    for (std::size_t k = j; k < je; ++k)
        if (!theirs.matched(k) && isUnit(theirs.at(k).type)) theirs.at(k).compareStatus = Deleted;
}

// Phase 5 on one pair of segments: this segment's records, in order, with
// copies of the other's deleted units put where they were.
class Merge {
public:
    Merge(const Side& mine, const Segment& sm, const Side& theirs, const Segment& st,
          std::vector<std::unique_ptr<DocMeta>>& records, std::vector<std::size_t>& origin)
        : mine_(mine), theirs_(theirs), t_(sm.begin), tEnd_(sm.end), o_(st.begin), oEnd_(st.end),
          records_(records), origin_(origin)
    {
    }

    void run()
    {
        while ((t_ < tEnd_ || o_ < oEnd_) && o_ < oEnd_) {
            const std::size_t t0 = t_, o0 = o_;
            const bool inserted = step();
            insertedLast_ = inserted;
            if (stop_) break;
            if (t_ == t0 && o_ == o0 && !inserted) ++o_; // nothing applied: pass over the other's record
        }
        while (t_ < tEnd_) keepMine();
    }

private:
    int tStatus() const { return t_ < tEnd_ ? mine_.at(t_).compareStatus : Undefined; }

    void keepMine()
    {
        records_.push_back(std::move(mine_.list.records[t_]));
        origin_.push_back(t_);
        ++t_;
    }
    void insertCopy()
    {
        auto copy = theirs_.at(o_).copyUnit();
        copy->compareStatus = Deleted;
        copy->match = npos;
        lastCopyType_ = copy->type;
        records_.push_back(std::move(copy));
        origin_.push_back(npos);
        ++o_;
    }

    // One step of the merge; true when a copy was inserted.
    bool step()
    {
        const DocMeta* t = t_ < tEnd_ ? &mine_.at(t_) : nullptr;
        const DocMeta& o = theirs_.at(o_);
        const int ts = tStatus(), os = o.compareStatus;
        if (insertedLast_ && t &&
            (((isUnit(t->type)) && (ts == EndMatch || ts == InsideMatch)) || t->type == MetaFooter) &&
            isBlank(o.type)) {
            insertCopy();
            return true;
        }
        if ((ts == Undefined || ts == EndMatch || ts == InsideMatch || ts == Added) && os == Deleted) {
            insertCopy();
            return true;
        }
        if (!t) return false;
        if (ts == Added && (os == Undefined || os == EndMatch || os == InsideMatch)) {
            keepMine();
        } else if (ts == InsideMatch && os == InsideMatch) {
            keepMine();
            ++o_;
        } else if (ts == EndMatch && os == EndMatch) {
            stop_ = true;
        } else if (ts == StartMatch) {
            keepMine();
            if (os == StartMatch) ++o_;
        } else if (os == EndMatch) {
            keepMine();
        } else if (ts == EndMatch && (os == StartMatch || os == InsideMatch)) {
            ++o_;
        } else {
            const int rStatus = ts;
            const int rType = t->type;
            if (rStatus == Undefined) keepMine();
            if (os == Undefined) {
                const bool copy = (lastCopyType_ == MetaPara && isTitle(rType) && o.type == kGoRightToLeft) ||
                                  (rStatus == EndMatch && (o.type == kGoRightToLeft || o.type == kGoLeftToRight));
                if (copy) {
                    insertCopy();
                    return true;
                }
                ++o_;
            }
        }
        return false;
    }

    const Side& mine_;
    const Side& theirs_;
    std::size_t t_, tEnd_, o_, oEnd_;
    std::vector<std::unique_ptr<DocMeta>>& records_;
    std::vector<std::size_t>& origin_;
    bool insertedLast_ = false;
    bool stop_ = false;
    int lastCopyType_ = 0;
};

} // namespace

void DocExportMeta::compareWith(DocExportMeta& other)
{
    if (!metaList || !other.metaList || metaList == other.metaList) return;
    Side mine(*metaList), theirs(*other.metaList);
    const auto pairs = segmentPairs(mine.list, theirs.list);
    for (const auto& [sm, st] : pairs) align(mine, sm, theirs, st);

    std::vector<std::unique_ptr<DocMeta>> merged;
    std::vector<std::size_t> origin; // old index of each merged record, npos for a copy
    merged.reserve(mine.list.size());
    for (const auto& [sm, st] : pairs) Merge(mine, sm, theirs, st, merged, origin).run();

    // The links as positions in the merged list and in the other list.
    std::vector<std::size_t> newIndex(mine.list.size(), npos);
    for (std::size_t k = 0; k < origin.size(); ++k)
        if (origin[k] != npos) newIndex[origin[k]] = k;
    for (std::size_t k = 0; k < origin.size(); ++k)
        if (origin[k] != npos) merged[k]->match = mine.partner[origin[k]];
    for (std::size_t j = 0; j < theirs.list.size(); ++j)
        theirs.at(j).match = theirs.partner[j] == npos ? npos : newIndex[theirs.partner[j]];
    metaList->records = std::move(merged);
    comparedList_ = other.metaList;
}

void DocExportMeta::takeAlternateTexts()
{
    if (!metaList || !comparedList_) return;
    for (auto& r : metaList->records) {
        if (r->match == DocMeta::npos || r->match >= comparedList_->size()) continue;
        const DocMeta* alternate = comparedList_->records[r->match]->alternate;
        if (!alternate) continue;
        r->text = trimTrailingWhite(alternate->text);
        r->attributeText = trimTrailingWhite(alternate->attributeText);
        r->resetCursors();
    }
}

} // namespace tamrin
