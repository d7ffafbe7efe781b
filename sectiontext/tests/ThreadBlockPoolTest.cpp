#include "sectiontext/meta/SRTItemInstance.h"
#include "sectiontext/meta/ThreadBlockPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tamrin;

namespace {

using Pool = ThreadBlockPool<TxStrItemInstance>;

// A larger class inheriting the pooled operator new.
struct WiderHit : TxStrItemInstance {
    char extra[64] = {};
};

std::unique_ptr<TxStrItemInstance> madeHit(int n)
{
    auto h = std::make_unique<TxStrItemInstance>();
    h->position = n;
    h->length = n % 7;
    h->text = "hit number " + std::to_string(n) + " with a text too long for the small buffer";
    return h;
}

bool holds(const TxStrItemInstance& h, int n)
{
    return h.position == n && h.length == n % 7 &&
           h.text == "hit number " + std::to_string(n) + " with a text too long for the small buffer";
}

} // namespace

TEST(ThreadBlockPool, FreedBlockComesBackOnlyForTheSameClass)
{
    if (!Pool::pooled) GTEST_SKIP() << "plain new under the address sanitizer";
    auto first = madeHit(1);
    void* freed = first.get();
    first.reset();
    EXPECT_GE(Pool::kept(), 1u);
    // Neither a larger derived object nor a plain block of the same size gets it.
    auto wider = std::make_unique<WiderHit>();
    auto plain = std::make_unique<char[]>(sizeof(TxStrItemInstance));
    EXPECT_NE(static_cast<void*>(wider.get()), freed);
    EXPECT_NE(static_cast<void*>(plain.get()), freed);
    auto again = madeHit(2);
    EXPECT_EQ(static_cast<void*>(again.get()), freed);
    EXPECT_TRUE(holds(*again, 2));
    // A freed larger object is not kept for a TxStrItemInstance.
    const std::size_t before = Pool::kept();
    wider.reset();
    EXPECT_EQ(Pool::kept(), before);
}

TEST(ThreadBlockPool, KeepsNoMoreThanItsCap)
{
    if (!Pool::pooled) GTEST_SKIP() << "plain new under the address sanitizer";
    std::vector<std::unique_ptr<TxStrItemInstance>> hits;
    for (std::size_t k = 0; k < Pool::kKeep + 100; ++k) hits.push_back(madeHit(int(k)));
    hits.clear();
    EXPECT_EQ(Pool::kept(), Pool::kKeep);
}

// Hits made on worker threads, some freed there, some after the thread ended
// on another one, and reused: every hit keeps its own fields throughout.
TEST(ThreadBlockPool, HitsMadeAndFreedAcrossThreadsKeepTheirFields)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 20000;
    std::vector<std::vector<std::unique_ptr<TxStrItemInstance>>> handedOver(kThreads);
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t, &handedOver, &wrong] {
            std::vector<std::unique_ptr<TxStrItemInstance>> mine;
            for (int round = 0; round < 3; ++round) {
                for (int k = 0; k < kPerThread; ++k) mine.push_back(madeHit(t * kPerThread + k));
                for (int k = 0; k < kPerThread; ++k)
                    if (!holds(*mine[std::size_t(k)], t * kPerThread + k)) ++wrong[std::size_t(t)];
                // Every other hit outlives this thread; the rest are freed here.
                for (int k = 0; k < kPerThread; k += 2) handedOver[std::size_t(t)].push_back(std::move(mine[std::size_t(k)]));
                mine.clear();
            }
        });
    }
    for (std::thread& w : workers) w.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[std::size_t(t)], 0) << "thread " << t;
        ASSERT_EQ(handedOver[std::size_t(t)].size(), std::size_t(3 * kPerThread / 2));
        for (std::size_t k = 0; k < handedOver[std::size_t(t)].size(); ++k)
            ASSERT_TRUE(holds(*handedOver[std::size_t(t)][k], t * kPerThread + int(2 * (k % (kPerThread / 2)))));
    }
    // Freed here, after their threads ended; then made again from this thread's list.
    handedOver.clear();
    auto after = madeHit(7);
    EXPECT_TRUE(holds(*after, 7));
    // A copy is a pooled object too and is freed the same way.
    auto copy = after->copy();
    EXPECT_TRUE(holds(static_cast<const TxStrItemInstance&>(*copy), 7));
}
