/*
 * Pairs edited rows with equal stored records, keeping both sides in order. Each row is hashed
 * once; the matcher then trims equal rows from both ends of a range, asks for anchors among the
 * rows left, and queues the gaps between anchors as smaller ranges. Ranges are half-open, and
 * their indices refer to the full vectors. Matched indices rise along the edited rows, and no
 * stored record is used twice.
 */
#include "editor/text/RecordMatch.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace tamrin {
namespace {

// Equal records must give equal hashes, as a differing hash rules out a match without comparing
// text; a shared hash proves nothing and is followed by a full comparison.
std::size_t hashOf(const EditorRecord& r)
{
    std::size_t h = qHash(r.text) ^ (static_cast<std::size_t>(r.level) * 0x9E3779B97F4A7C15ull);
    for (std::uint8_t m : r.marks)
        h = h * 31 + m;
    return h;
}

struct Range {
    int a0, a1, b0, b1;
};

// Rows whose hash occurs once on each side, as (a, b) ordered by a, then the
// longest run increasing in b (patience sorting).
std::vector<std::pair<int, int>> uniqueAnchors(const std::vector<std::size_t>& ha, const std::vector<std::size_t>& hb,
                                               const std::vector<EditorRecord>& a,
                                               const std::vector<EditorRecord>& b, const Range& r)
{
    // The indices hold the last row seen, which is the one row when the count is 1.
    struct Seen {
        int countA = 0, countB = 0, indexA = -1, indexB = -1;
    };
    std::unordered_map<std::size_t, Seen> seen;
    for (int i = r.a0; i < r.a1; ++i) {
        Seen& s = seen[ha[static_cast<std::size_t>(i)]];
        ++s.countA;
        s.indexA = i;
    }
    for (int j = r.b0; j < r.b1; ++j) {
        auto it = seen.find(hb[static_cast<std::size_t>(j)]);
        // A hash absent from the stored side can never become an anchor, so it gets no entry.
        if (it == seen.end()) continue;
        ++it->second.countB;
        it->second.indexB = j;
    }
    std::vector<std::pair<int, int>> pairs;
    for (const auto& [h, s] : seen)
        if (s.countA == 1 && s.countB == 1 &&
            a[static_cast<std::size_t>(s.indexA)] == b[static_cast<std::size_t>(s.indexB)])
            pairs.emplace_back(s.indexA, s.indexB);
    // The map yields its entries in no useful order, while the search below needs them by stored
    // index.
    std::sort(pairs.begin(), pairs.end());

    // Longest increasing subsequence in b, keeping back links.
    std::vector<int> tails, tailIndex, prev(pairs.size(), -1);
    // tails[p] is the smallest b that ends an increasing run of p + 1 pairs, and tailIndex[p] is
    // its pair. For b values 2, 0, 1 the 0 replaces the 2, then 1 extends it, giving the run 0, 1.
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const int bv = pairs[k].second;
        const auto pos = static_cast<std::size_t>(std::lower_bound(tails.begin(), tails.end(), bv) - tails.begin());
        if (pos > 0) prev[k] = tailIndex[pos - 1];
        if (pos == tails.size()) {
            tails.push_back(bv);
            tailIndex.push_back(static_cast<int>(k));
        } else {
            tails[pos] = bv;
            tailIndex[pos] = static_cast<int>(k);
        }
    }
    std::vector<std::pair<int, int>> chain;
    // The back links lead from the last pair to the first, hence the reverse afterwards.
    for (int k = tailIndex.empty() ? -1 : tailIndex.back(); k >= 0; k = prev[static_cast<std::size_t>(k)])
        chain.push_back(pairs[static_cast<std::size_t>(k)]);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

} // namespace

// Stored A B C D against edited A C B D gives {0, 2, -1, 3}: A and D match at the ends, C and B
// cross so only one can be an anchor, and the search keeps C.
std::vector<int> matchRecords(const std::vector<EditorRecord>& stored, const std::vector<EditorRecord>& edited)
{
    std::vector<int> result(edited.size(), -1);
    std::vector<std::size_t> ha(stored.size()), hb(edited.size());
    for (std::size_t i = 0; i < stored.size(); ++i) ha[i] = hashOf(stored[i]);
    for (std::size_t j = 0; j < edited.size(); ++j) hb[j] = hashOf(edited[j]);
    auto same = [&](int i, int j) {
        return ha[static_cast<std::size_t>(i)] == hb[static_cast<std::size_t>(j)] &&
               stored[static_cast<std::size_t>(i)] == edited[static_cast<std::size_t>(j)];
    };

    // An explicit stack: hostile input must not recurse deeply.
    std::vector<Range> work{{0, static_cast<int>(stored.size()), 0, static_cast<int>(edited.size())}};
    while (!work.empty()) {
        Range r = work.back();
        work.pop_back();
        while (r.a0 < r.a1 && r.b0 < r.b1 && same(r.a0, r.b0))
            result[static_cast<std::size_t>(r.b0++)] = r.a0++;
        // The bounds are tested again so that a row taken from the front is not matched a second
        // time from the back.
        while (r.a0 < r.a1 && r.b0 < r.b1 && same(r.a1 - 1, r.b1 - 1))
            result[static_cast<std::size_t>(--r.b1)] = --r.a1;
        if (r.a0 >= r.a1 || r.b0 >= r.b1) continue;
        const auto anchors = uniqueAnchors(ha, hb, stored, edited, r);
        int a = r.a0, b = r.b0;
        // Each anchor closes the gap before it; a gap with no rows on one side has nothing to
        // match and is not queued.
        for (const auto& [ai, bj] : anchors) {
            result[static_cast<std::size_t>(bj)] = ai;
            if (ai > a && bj > b) work.push_back({a, ai, b, bj});
            a = ai + 1;
            b = bj + 1;
        }
        // Without anchors the range is dropped and its rows stay -1; queueing it again would
        // repeat the same work forever.
        if (!anchors.empty() && a < r.a1 && b < r.b1) work.push_back({a, r.a1, b, r.b1});
    }
    return result;
}

} // namespace tamrin
