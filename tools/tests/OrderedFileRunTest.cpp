// The runner that spreads a command's files over threads: the output in file
// order whatever order the workers finish in, no more finished files held
// than its window, and a failing file ending the run after the files before it.
#include "platform/testing/ScopedEnv.h"
#include "tools/OrderedFileRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace {

using rixtool::FileOutput;
using rixtool::RunShape;

// A stable, uneven amount of work for file f: later files often finish first.
void workAWhile(std::size_t f)
{
    const unsigned spread = static_cast<unsigned>((f * 2654435761u) >> 7) % 400;
    std::this_thread::sleep_for(std::chrono::microseconds(spread));
}

// Now and then a file's output is larger than a block of output.
std::string outOf(std::size_t f)
{
    const std::string line = "out " + std::to_string(f) + "\n";
    return f % 17 == 5 ? std::string(rixtool::kOutputBlock + f, 'x') + line : line;
}
std::string errOf(std::size_t f) { return f % 3 == 0 ? "err " + std::to_string(f) + "\n" : std::string(); }

// What one thread writing file after file writes.
void expected(std::size_t count, std::string& out, std::string& err)
{
    for (std::size_t f = 0; f < count; ++f) {
        out += outOf(f);
        err += errOf(f);
    }
}

TEST(OrderedFileRun, WritesFileByFileInOrderWhateverOrderTheWorkersFinishIn)
{
    const struct {
        std::size_t files;
        RunShape shape;
    } cases[] = {
        {0, {4, 8}},  {1, {8, 16}}, {2, {8, 16}}, {7, {1, 1}},   {7, {2, 2}},
        {50, {3, 3}}, {50, {3, 6}}, {200, {8, 16}}, {200, {8, 1}}, // a window under the workers is widened
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.files) + " files, " + std::to_string(c.shape.workers) +
                                 " workers, window " + std::to_string(c.shape.window);
        std::vector<int> busy(c.shape.workers, 0);
        std::atomic<bool> overlapped{false};
        std::ostringstream out, err;
        rixtool::runInOrder(
            c.files, c.shape,
            [&](unsigned worker, std::size_t f, FileOutput& output) {
                ASSERT_LT(worker, c.shape.workers);
                ASSERT_TRUE(output.out.empty() && output.err.empty());
                if (busy[worker]++) overlapped = true;
                workAWhile(f);
                output.out += outOf(f);
                rixtool::errors() << errOf(f);
                --busy[worker];
            },
            out, err);
        std::string wantOut, wantErr;
        expected(c.files, wantOut, wantErr);
        EXPECT_EQ(out.str(), wantOut) << what;
        EXPECT_EQ(err.str(), wantErr) << what;
        EXPECT_FALSE(overlapped) << what << ": one worker's calls overlapped";
    }
    EXPECT_EQ(&rixtool::errors(), &std::cerr) << "messages outside a run go to standard error";
}

// Counts what the writer has written, slowly where asked.
class CountingBuffer final : public std::streambuf {
public:
    explicit CountingBuffer(std::chrono::microseconds pause) : pause_(pause) {}
    std::atomic<std::size_t> writes{0};

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        std::this_thread::sleep_for(pause_);
        ++writes;
        return n;
    }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }

private:
    std::chrono::microseconds pause_;
};

TEST(OrderedFileRun, NeverHoldsMoreFinishedUnwrittenFilesThanItsWindow)
{
    // A slow first file (the others pile up behind it) and a slow writer.
    const struct {
        const char* what;
        std::chrono::microseconds firstFile, eachWrite;
        RunShape shape;
    } cases[] = {
        {"slow first file", std::chrono::milliseconds(40), std::chrono::microseconds(0), {3, 4}},
        {"slow writer", std::chrono::microseconds(0), std::chrono::microseconds(500), {4, 5}},
        {"slow both, window of the workers", std::chrono::milliseconds(20), std::chrono::microseconds(300), {8, 8}},
    };
    for (const auto& c : cases) {
        CountingBuffer counted(c.eachWrite);
        std::ostream out(&counted);
        std::ostringstream err;
        std::atomic<std::size_t> finished{0};
        std::atomic<std::size_t> most{0};
        rixtool::runInOrder(
            300, c.shape,
            [&](unsigned, std::size_t f, FileOutput& output) {
                if (f == 0) std::this_thread::sleep_for(c.firstFile);
                // One write a file: every file's out is a block or more, no err.
                output.out.assign(rixtool::kOutputBlock, 'x');
                // Finished (this one included) but not yet written.
                const std::size_t held = ++finished - counted.writes.load();
                std::size_t seen = most.load();
                while (held > seen && !most.compare_exchange_weak(seen, held)) {
                }
            },
            out, err);
        EXPECT_EQ(counted.writes.load(), 300u) << c.what;
        EXPECT_LE(most.load(), c.shape.window) << c.what;
        // The bound was reached, so the check above could have failed.
        EXPECT_GE(most.load(), c.shape.window - 1) << c.what;
    }
}

TEST(OrderedFileRun, AFailingFileEndsTheRunAfterTheFilesBeforeIt)
{
    for (const RunShape shape : {RunShape{1, 1}, RunShape{2, 4}, RunShape{8, 16}}) {
        std::ostringstream out, err;
        std::atomic<std::size_t> lastStarted{0};
        try {
            rixtool::runInOrder(
                100, shape,
                [&](unsigned, std::size_t f, FileOutput& output) {
                    workAWhile(f);
                    std::size_t seen = lastStarted.load();
                    while (f > seen && !lastStarted.compare_exchange_weak(seen, f)) {
                    }
                    output.out += outOf(f);
                    rixtool::errors() << errOf(f);
                    if (f == 17) throw std::runtime_error("file 17 failed");
                },
                out, err);
            ADD_FAILURE() << shape.workers << " workers: the failure was not passed on";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "file 17 failed");
        }
        std::string wantOut, wantErr;
        expected(17, wantOut, wantErr);
        EXPECT_EQ(out.str(), wantOut) << shape.workers << " workers";
        EXPECT_EQ(err.str(), wantErr + errOf(17)) << shape.workers << " workers";
        // Files past the window were never started.
        EXPECT_LT(lastStarted.load(), 17 + shape.window) << shape.workers << " workers";
    }
}

TEST(OrderedFileRun, ShapeFollowsTheFilesAndTheThreadsAsked)
{
    const struct {
        const char* threads; // RIXTOOL_THREADS, or null
        std::size_t files;
        unsigned workers; // 0: as many as the machine gives, at most the cap
    } cases[] = {
        {"3", 100, 3},   {"1", 100, 1}, {"64", 100, 64},  {"64", 5, 5},  {"3", 1, 1}, {"3", 0, 1},
        {nullptr, 100, 0}, {"0", 100, 0}, {"65", 100, 0}, {"2x", 100, 0}, {"", 100, 0}, {"-1", 100, 0},
    };
    for (const auto& c : cases) {
        tamrin::fakes::ScopedEnv env("RIXTOOL_THREADS", c.threads);
        const RunShape shape = rixtool::runShape(c.files);
        const std::string what = std::string(c.threads ? c.threads : "unset") + ", " + std::to_string(c.files);
        if (c.workers) {
            EXPECT_EQ(shape.workers, c.workers) << what;
        } else {
            EXPECT_GE(shape.workers, 1u) << what;
            EXPECT_LE(shape.workers, rixtool::kMaxWorkers) << what;
        }
        EXPECT_EQ(shape.window, 4 * shape.workers) << what;
    }
}

} // namespace
