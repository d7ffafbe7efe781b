/*
 * Splits the collected sections into named batches by the key in each item's top byte, or puts
 * them all into one unnamed batch.
 */
#include "projectview/printing/PrintBatches.h"

#include <algorithm>
#include <map>

namespace tamrin {

std::string printBatchName(int key)
{
    // Keys 49 to 56 take these letters in turn, so 55 is G and 56 is Z; 57 and 58 get XXX.
    static constexpr char kLetters[] = "ABCDEFGZ";
    if (key >= 0 && key < kFirstLetteredKey) {
        std::string name = "DIV_00";
        name[4] = static_cast<char>('0' + key / 10);
        name[5] = static_cast<char>('0' + key % 10);
        return name;
    }
    if (key >= kFirstLetteredKey && key < kFirstLetteredKey + 8)
        return std::string("DIV_") + kLetters[key - kFirstLetteredKey];
    return "XXX";
}

std::vector<PrintBatch> makePrintBatches(const std::vector<std::uint32_t>& items, int mode)
{
    std::vector<PrintBatch> batches;
    if (items.empty())
        return batches;
    if (mode != 3) {
        PrintBatch all;
        for (std::uint32_t item : items)
            all.codes.push_back(static_cast<codenum>(item & 0xFFFF));
        batches.push_back(std::move(all));
        return batches;
    }
    // A number above 58999 gets a key above the unplaced one: it prints with it.
    std::map<int, std::vector<codenum>> byKey;
    // The map sorts the batches by key; a key of 70 is lowered to 58, so such items share the
    // unplaced batch.
    for (std::uint32_t item : items)
        byKey[std::min(static_cast<int>(item >> 24), kUnplacedKey)].push_back(static_cast<codenum>(item & 0xFFFF));
    for (auto& [key, codes] : byKey)
        batches.push_back({printBatchName(key), std::move(codes)});
    return batches;
}

} // namespace tamrin
