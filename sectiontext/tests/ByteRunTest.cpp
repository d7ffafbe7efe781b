#include "sectiontext/util/ByteRun.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tamrin {
namespace {

std::size_t runEndByBytes(const std::array<bool, 256>& marked, std::string_view text, std::size_t from)
{
    while (from < text.size() && marked[static_cast<unsigned char>(text[from])]) ++from;
    return from;
}

// A table of one range less some holes: up to four found sixteen bytes a
// step, more a byte at a time.
std::array<bool, 256> rangeLess(int low, int high, std::initializer_list<int> holes)
{
    std::array<bool, 256> marked{};
    for (int c = low; c <= high; ++c) marked[static_cast<std::size_t>(c)] = true;
    for (int c : holes) marked[static_cast<std::size_t>(c)] = false;
    return marked;
}

// Every shape of table against a byte at a time, from every offset of texts
// of every length up to 70 (past a block of sixteen and its tail), mostly of
// marked bytes with a few others, so that run ends land anywhere.
TEST(ByteRun, RunsEndWhereAByteLoopEnds)
{
    const std::array<bool, 256> tables[] = {
        rangeLess(0x20, 0x7F, {'\\', '{', '}'}),       // an export's bytes written as they are
        rangeLess(0x20, 0x7F, {'\\', '{', '}', '['}),  // less a stop: four holes
        rangeLess(0x20, 0x7F, {'\\', '{', '}', '[', 'a'}), // five: a byte at a time
        rangeLess(0x00, 0xFF, {}),                      // every byte
        rangeLess(0x00, 0xFE, {}),                      // all but the last
        rangeLess(0x80, 0xFF, {0xB8}),                  // high bytes only
        rangeLess(0x41, 0x41, {}),                      // one byte
        rangeLess(1, 0, {}),                            // none
    };
    std::mt19937 rng(45);
    const std::string others = std::string("\\{}[a\x00\x1F\x80\xB8\xFF\x40\x42", 13);
    for (const auto& marked : tables) {
        const ByteRun run(marked);
        for (int round = 0; round < 600; ++round) {
            const std::size_t size = static_cast<std::size_t>(round % 71);
            std::string text(size, ' ');
            for (char& ch : text) {
                ch = static_cast<char>(0x20 + rng() % 0x60);
                if (rng() % 12 == 0) ch = others[rng() % others.size()];
            }
            for (std::size_t from = 0; from <= size; ++from)
                ASSERT_EQ(run.end(text, from), runEndByBytes(marked, text, from)) << round << " from " << from;
        }
    }
}

} // namespace
} // namespace tamrin
