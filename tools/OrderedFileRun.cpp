#include "tools/OrderedFileRun.h"

#include "platform/Processors.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <system_error>
#include <thread>
#include <vector>

namespace rixtool {

namespace {

// Appends what is written to it to a string.
class AppendBuffer final : public std::streambuf {
public:
    void target(std::string* text) { text_ = text; }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text_->push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text_->append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::string* text_ = nullptr;
};

// A thread's messages held in a file's error text while the thread works on
// the file; one a thread, retargeted file by file.
class ErrorCapture {
public:
    ErrorCapture() : stream_(&buffer_) {}
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // Messages of this thread go to text until the returned guard ends.
    struct Scope {
        ~Scope() { current = nullptr; }
    };
    Scope into(std::string& text)
    {
        buffer_.target(&text);
        stream_.clear();
        current = &stream_;
        return {};
    }

    static thread_local std::ostream* current;

private:
    AppendBuffer buffer_;
    std::ostream stream_;
};

thread_local std::ostream* ErrorCapture::current = nullptr;

void write(std::ostream& stream, const std::string& text)
{
    if (!text.empty()) stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The files' texts in order: standard output gathered into blocks, so that a
// run of small files is not a write or two each; a file's messages go out at
// once, after the output of the files before it.
class BlockWriter {
public:
    BlockWriter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // withOut false: the file failed, and only its messages are written.
    void file(const FileOutput& output, bool withOut)
    {
        if (withOut) {
            if (block_.size() + output.out.size() > kOutputBlock) flush();
            if (output.out.size() >= kOutputBlock) write(out_, output.out);
            else block_ += output.out;
        }
        if (!withOut || !output.err.empty()) {
            flush();
            write(err_, output.err);
        }
    }

    void flush()
    {
        write(out_, block_);
        block_.clear();
    }

private:
    std::ostream& out_;
    std::ostream& err_;
    std::string block_;
};

// Work on one file with its messages held in its error text; false (with the
// exception kept) when the work threw.
bool workOn(ErrorCapture& capture, const FileWork& work, unsigned worker, std::size_t file, FileOutput& output,
            std::exception_ptr& failure)
{
    output.out.clear();
    output.err.clear();
    const auto scope = capture.into(output.err);
    try {
        work(worker, file, output);
        return true;
    } catch (...) {
        failure = std::current_exception();
        return false;
    }
}

void runOnThisThread(std::size_t count, const FileWork& work, std::ostream& out, std::ostream& err)
{
    ErrorCapture capture;
    FileOutput output;
    BlockWriter writer(out, err);
    for (std::size_t file = 0; file < count; ++file) {
        std::exception_ptr failure;
        const bool done = workOn(capture, work, 0, file, output, failure);
        writer.file(output, done);
        if (!done) std::rethrow_exception(failure);
    }
    writer.flush();
}

// The files handed out to the workers through a ring of `window` places:
// file f is in place f % window, and is handed out only once file f - window
// is written. The worker that finishes the next file to write writes it, and
// the files after it that are finished, while the others go on working; one
// worker writes at a time.
class OrderedRun {
public:
    OrderedRun(std::size_t count, std::size_t window, const FileWork& work, std::ostream& out, std::ostream& err)
        : count_(count), work_(work), writer_(out, err), places_(window)
    {
    }

    void workerLoop(unsigned worker)
    {
        ErrorCapture capture;
        for (;;) {
            std::size_t file = 0;
            {
                std::unique_lock lock(mutex_);
                room_.wait(lock, [&] { return stop_ || next_ >= count_ || next_ < written_ + places_.size(); });
                if (stop_ || next_ >= count_) return;
                file = next_++;
                if (next_ == count_) room_.notify_all(); // the workers waiting for room are done
            }
            Place& place = places_[file % places_.size()];
            workOn(capture, work_, worker, file, place.output, place.failure);
            std::unique_lock lock(mutex_);
            place.finished = true;
            if (!writing_ && file == written_) writeFinished(lock);
        }
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        room_.notify_all();
    }

    // The exception of the file the run stopped at, if any.
    std::exception_ptr failure() const { return failure_; }

    // The output still held, once the workers are done.
    void flush() { writer_.flush(); }

private:
    struct Place {
        FileOutput output;
        std::exception_ptr failure;
        bool finished = false;
    };

    // Writes the finished files from the next one to write on; the lock is
    // let go while a file is written.
    void writeFinished(std::unique_lock<std::mutex>& lock)
    {
        writing_ = true;
        while (!stop_ && written_ < count_) {
            Place& place = places_[written_ % places_.size()];
            if (!place.finished) break;
            lock.unlock();
            std::exception_ptr failure = place.failure;
            try {
                writer_.file(place.output, !failure);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure) {
                // Nothing after this file is written; the run ends here.
                failure_ = failure;
                stop_ = true;
                room_.notify_all();
                break;
            }
            place.finished = false;
            ++written_;
            room_.notify_one(); // one more file may be handed out
        }
        writing_ = false;
    }

    const std::size_t count_;
    const FileWork& work_;
    BlockWriter writer_; // used by the writing worker alone
    std::vector<Place> places_;
    std::mutex mutex_;
    std::condition_variable room_; // a file may be handed out, or the run stopped
    std::size_t next_ = 0;         // the next file to hand out
    std::size_t written_ = 0;      // files written
    bool writing_ = false;         // a worker is writing
    bool stop_ = false;
    std::exception_ptr failure_;
};

} // namespace

unsigned threadsAsked()
{
    const char* value = std::getenv("RIXTOOL_THREADS");
    if (!value) return 0;
    unsigned n = 0;
    const char* end = value + std::strlen(value);
    const auto [stop, ec] = std::from_chars(value, end, n);
    return ec == std::errc() && stop == end && n >= 1 && n <= 64 ? n : 0;
}

RunShape runShape(std::size_t files)
{
    unsigned workers = threadsAsked();
    if (workers == 0) workers = std::clamp(tamrin::processorsToRunOn(), 1u, kMaxWorkers);
    workers = static_cast<unsigned>(std::clamp<std::size_t>(files, 1, workers));
    // Room for files to finish while the next one to write is still in work.
    return {workers, std::size_t{4} * workers};
}

void runInOrder(std::size_t count, const RunShape& shape, const FileWork& work, std::ostream& out,
                std::ostream& err)
{
    if (shape.workers <= 1 || count <= 1) {
        runOnThisThread(count, work, out, err);
        return;
    }
    OrderedRun run(count, std::max<std::size_t>(shape.window, shape.workers), work, out, err);
    {
        // This thread is a worker too. Should it throw, the others are told
        // to stop before they are joined.
        std::vector<std::jthread> others;
        struct StopUnlessDone {
            OrderedRun& run;
            bool done = false;
            ~StopUnlessDone()
            {
                if (!done) run.stop();
            }
        } stopUnlessDone{run};
        others.reserve(shape.workers - 1);
        try {
            for (unsigned w = 1; w < shape.workers; ++w)
                others.emplace_back([&run, w] { run.workerLoop(w); });
        } catch (const std::system_error&) {
            // No more threads to be had: the workers started do the files.
        }
        run.workerLoop(0);
        stopUnlessDone.done = true;
        // The others are joined here, once the last file is written.
    }
    if (run.failure()) std::rethrow_exception(run.failure());
    run.flush();
}

std::ostream& errors()
{
    std::ostream* current = ErrorCapture::current;
    return current ? *current : std::cerr;
}

} // namespace rixtool
