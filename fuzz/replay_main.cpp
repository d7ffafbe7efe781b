// Replay driver for fuzz targets when libFuzzer is not available: runs every
// seed file given (files or folders), then a fixed number of mutations of each
// and of random inputs (200, or N with -rounds=N for targets whose every input
// starts a process or waits on a socket), so the normal and sanitizer builds
// exercise the readers on hostile input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void runOne(const std::vector<uint8_t>& bytes)
{
    LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

void mutateAndRun(std::vector<uint8_t> bytes, std::mt19937& rng, int rounds)
{
    for (int r = 0; r < rounds; ++r) {
        std::vector<uint8_t> m = bytes;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 4) {
            case 0: if (!m.empty()) m[rng() % m.size()] = static_cast<uint8_t>(rng()); break;
            case 1: m.insert(m.begin() + (m.empty() ? 0 : rng() % m.size()), static_cast<uint8_t>(rng())); break;
            case 2: if (!m.empty()) m.erase(m.begin() + rng() % m.size()); break;
            case 3: if (!m.empty()) m.resize(rng() % (m.size() + 1)); break;
            }
        }
        runOne(m);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<uint8_t>> seeds;
    int rounds = 200;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("-rounds=")) {
            rounds = std::atoi(argv[i] + 8);
            continue;
        }
        std::filesystem::path p(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(p, ec))
                if (entry.is_regular_file()) seeds.push_back(readAll(entry.path()));
        } else if (std::filesystem::is_regular_file(p, ec)) {
            seeds.push_back(readAll(p));
        }
    }
    seeds.push_back({});
    std::mt19937 rng(20261216);
    for (const auto& s : seeds) {
        runOne(s);
        mutateAndRun(s, rng, rounds);
    }
    std::mt19937 noise(7);
    for (int i = 0; i < rounds; ++i) {
        std::vector<uint8_t> r(noise() % 4096);
        for (auto& b : r) b = static_cast<uint8_t>(noise());
        runOne(r);
    }
    std::cout << "replayed " << seeds.size() << " seeds\n";
    return 0;
}
