#pragma once
// The master parser's message log: notes, warnings and trace lines of the
// parser, the element tree and the layout engine. Lines go to a sink set by
// the caller (the tag reader's trace, a test, a tool); without one they are
// dropped. Nothing written here ever stops a run.
#include <functional>
#include <string>
#include <string_view>

namespace tamrin {

class ParserLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    void setSink(Sink sink) { sink_ = std::move(sink); }
    const Sink& sink() const { return sink_; }
    bool active() const { return static_cast<bool>(sink_); }

    // The input level of the tag reader decides the indentation of
    // traceIndented: three blanks a level, at least three.
    void setInputLevel(int level) { inputLevel_ = level; }
    int inputLevel() const { return inputLevel_; }

    void traceLine(std::string_view line) const
    {
        if (sink_) sink_(line);
    }
    void traceIndented(std::string_view line) const
    {
        if (!sink_) return;
        const int level = inputLevel_ < 1 ? 1 : inputLevel_;
        std::string s(static_cast<std::size_t>(3 * level), ' ');
        s.append(line);
        sink_(s);
    }

private:
    Sink sink_;
    int inputLevel_ = 0;
};

} // namespace tamrin
