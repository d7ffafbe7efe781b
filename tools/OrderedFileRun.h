#pragma once
// The files of one rixtool command worked on by several threads, their output
// written as one thread would write it: file by file, in the order named.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace rixtool {

// What the work on one file writes: its standard output and standard error.
struct FileOutput {
    std::string out;
    std::string err;
};

// How a run is spread: the worker threads, and the files that may be in work
// or finished but not yet written at one time (at least the workers).
struct RunShape {
    unsigned workers = 1;
    std::size_t window = 1;
};

// The shape of a run of `files` files on this machine: a worker a processor
// this process may run on, at most kMaxWorkers and no more than the files
// (RIXTOOL_THREADS, 1-64, sets the workers instead), and a window of four
// files a worker.
inline constexpr unsigned kMaxWorkers = 8;
RunShape runShape(std::size_t files);

// RIXTOOL_THREADS as a number of threads, 0 when unset or not 1-64.
unsigned threadsAsked();

// work(worker, file, output): the work on file number `file`, its text put in
// `output` (empty when handed over). `worker` is 0..workers-1; one worker's
// calls never overlap, so it may index state kept for that worker.
using FileWork = std::function<void(unsigned worker, std::size_t file, FileOutput& output)>;

// Standard output of consecutive files goes out in blocks of up to this size
// (a file's own output when larger).
inline constexpr std::size_t kOutputBlock = std::size_t{256} << 10;

// Runs work on files 0..count-1 and writes each file's out to `out` and then
// its err to `err`, in file order, each as soon as the files before it are
// written (by the worker that finished the file, or the one before it; one at
// a time; out held until a block is full, err written at once). The calling thread is one of the workers. While work runs,
// errors() on its thread is that file's err. When work throws, the files
// before it and the failed file's err are written, no later file is, and the
// exception is thrown here once the workers stopped.
void runInOrder(std::size_t count, const RunShape& shape, const FileWork& work, std::ostream& out,
                std::ostream& err);

// Where this thread's messages go: the error text of the file it works on in
// runInOrder, else standard error.
std::ostream& errors();

} // namespace rixtool
