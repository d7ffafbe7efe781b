#include "master/parser/NodePool.h"
#include "platform/AddressSanitizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <semaphore>
#include <set>
#include <thread>
#include <vector>

namespace tamrin {
namespace {

bool aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % nodepool::kGranule == 0; }

// Every size a node may ask for, across each class's edges and past the largest class.
std::vector<std::size_t> sizesToTry()
{
    std::vector<std::size_t> sizes{1, 2, 8};
    for (std::size_t k = 1; k <= nodepool::kClasses + 1; ++k) {
        const std::size_t edge = k * nodepool::kGranule;
        sizes.insert(sizes.end(), {edge - 1, edge, edge + 1});
    }
    sizes.push_back(4096);
    return sizes;
}

TEST(NodePool, BlocksOfEverySizeAreAlignedWritableAndDistinct)
{
    for (const std::size_t size : sizesToTry()) {
        SCOPED_TRACE(size);
        std::vector<void*> blocks;
        std::set<void*> seen;
        for (int i = 0; i < 300; ++i) { // more than fits one free list's first refill of some classes
            void* p = nodepool::allocate(size);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(aligned(p));
            EXPECT_TRUE(seen.insert(p).second) << "a block handed out twice";
            std::memset(p, i & 0xFF, size);
            blocks.push_back(p);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[size - 1], i & 0xFF) << "blocks overlap";
        for (void* p : blocks) nodepool::release(p, size);
    }
    nodepool::release(nullptr, 32); // nothing to give back
}

TEST(NodePool, AFreedBlockIsTheNextOfItsClassAndOnlyOfItsClass)
{
    if (kAddressSanitizer) GTEST_SKIP() << "sanitizer builds leave blocks to the general allocator";
    for (std::size_t k = 0; k < nodepool::kClasses; ++k) {
        const std::size_t size = (k + 1) * nodepool::kGranule;
        SCOPED_TRACE(size);
        void* p = nodepool::allocate(size);
        nodepool::release(p, size);
        // The next class up does not take it; a smaller size of the same class does.
        void* other = nodepool::allocate(size + 1);
        EXPECT_NE(other, p);
        void* again = nodepool::allocate(size - nodepool::kGranule + 1);
        EXPECT_EQ(again, p);
        nodepool::release(again, size);
        nodepool::release(other, size + 1);
    }
}

TEST(NodePool, BlocksFreedByAThreadThatEndedServeOthers)
{
    if (kAddressSanitizer) GTEST_SKIP() << "sanitizer builds leave blocks to the general allocator";
    constexpr std::size_t kSize = 48;
    std::set<void*> given;
    std::thread([&] {
        std::vector<void*> blocks;
        for (int i = 0; i < 50; ++i) blocks.push_back(nodepool::allocate(kSize));
        for (void* p : blocks) nodepool::release(p, kSize);
        given.insert(blocks.begin(), blocks.end());
    }).join();
    // A new thread's first block of that class comes from the ended thread's.
    void* first = nullptr;
    std::thread([&] {
        first = nodepool::allocate(kSize);
        nodepool::release(first, kSize);
    }).join();
    EXPECT_TRUE(given.count(first));
    // Threads allocating and freeing at once never share a block.
    std::vector<std::thread> threads;
    std::vector<std::vector<void*>> held(4);
    for (auto& h : held)
        threads.emplace_back([&h] {
            for (int i = 0; i < 2000; ++i) h.push_back(nodepool::allocate(kSize));
        });
    for (auto& t : threads) t.join();
    std::set<void*> all;
    for (auto& h : held) all.insert(h.begin(), h.end());
    EXPECT_EQ(all.size(), 4u * 2000u);
    for (auto& h : held)
        for (void* p : h) nodepool::release(p, kSize);
}

// One thread builds trees, another that lives as long frees each and hands
// its free blocks back: a later tree is built from the blocks of the trees
// before, so memory stays that of one tree however many are built.
TEST(NodePool, BlocksHandedBackByTheFreeingThreadServeTheBuilder)
{
    if (kAddressSanitizer) GTEST_SKIP() << "sanitizer builds leave blocks to the general allocator";
    constexpr std::size_t kSizes[] = {72, 136, 264};
    constexpr int kBlocks = 2000;
    constexpr int kRounds = 4;
    std::vector<void*> tree;
    std::binary_semaphore built(0), freed(0);
    std::thread freer([&] {
        for (int round = 0; round < kRounds; ++round) {
            built.acquire();
            for (std::size_t i = 0; i < tree.size(); ++i) nodepool::release(tree[i], kSizes[i % 3]);
            tree.clear();
            nodepool::handBackFreeBlocks();
            freed.release();
        }
    });
    std::set<void*> before, last;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kBlocks; ++i) tree.push_back(nodepool::allocate(kSizes[i % 3]));
        if (round < kRounds - 1)
            before.insert(tree.begin(), tree.end());
        else
            last.insert(tree.begin(), tree.end());
        built.release();
        freed.acquire();
    }
    freer.join();
    std::size_t reused = 0;
    for (void* p : last) reused += before.count(p);
    EXPECT_EQ(reused, last.size()) << "blocks freed on the other thread were not built with again";
}

} // namespace
} // namespace tamrin
