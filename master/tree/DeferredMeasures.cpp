#include "master/tree/DeferredMeasures.h"

#include "master/parser/SGMLParser.h"
#include "master/tree/Tag.h"

#include <exception>
#include <utility>

namespace tamrin {

namespace {

constinit thread_local DeferredMeasures* deferredHere = nullptr;

} // namespace

DeferredMeasures* measuresDeferredHere() { return deferredHere; }

DeferMeasuresScope::DeferMeasuresScope(DeferredMeasures& measures) : before_(deferredHere)
{
    deferredHere = &measures;
}

DeferMeasuresScope::~DeferMeasuresScope() { deferredHere = before_; }

void DeferredMeasures::defer(Tag& element, int which)
{
    items_.push_back({&element, which, readingLines_.size(), element.parser().log().inputLevel(), {}});
}

void DeferredMeasures::run(DeferredMeasure& m)
{
    Tag& element = *m.element;
    m.element = nullptr;
    // The lines go with the piece; the log writes them in their place later.
    ParserLog& log = element.parser().log();
    ParserLog::Sink sink = log.sink();
    const int level = log.inputLevel();
    if (sink) log.setSink([&m](std::string_view line) { m.lines.emplace_back(line); });
    log.setInputLevel(m.inputLevel);
    // Laying out reads nothing; should it build elements, they do their work at once.
    struct Restore {
        ParserLog& log;
        ParserLog::Sink& sink;
        int level;
        DeferredMeasures* here = std::exchange(deferredHere, nullptr);
        ~Restore()
        {
            deferredHere = here;
            log.setInputLevel(level);
            if (sink) log.setSink(std::move(sink));
        }
    } restore{log, sink, level};
    element.measureDeferred(m.which);
}

void DeferredMeasures::settle(const Tag& element)
{
    // What its titles hold (a table's entries) was noted before them: all
    // that came first is done too, in order.
    std::size_t end = items_.size();
    while (end > done_ && items_[end - 1].element != &element) --end;
    for (; done_ < end; ++done_)
        if (items_[done_].element) run(items_[done_]);
}

void DeferredMeasures::runAll()
{
    const bool failed = std::uncaught_exceptions() > 0;
    for (; done_ < items_.size(); ++done_) {
        DeferredMeasure& m = items_[done_];
        if (failed) m.element = nullptr;
        else if (m.element) run(m);
    }
}

void DeferredMeasures::forget(const Tag& element)
{
    for (std::size_t k = done_; k < items_.size(); ++k)
        if (items_[k].element == &element) items_[k].element = nullptr;
}

void DeferredMeasures::writeLines(const ParserLog& log) const
{
    std::size_t next = 0;
    const auto writeItemsAt = [&](std::size_t slot) {
        for (; next < items_.size() && items_[next].slot <= slot; ++next)
            for (const std::string& line : items_[next].lines) log.traceLine(line);
    };
    for (std::size_t k = 0; k < readingLines_.size(); ++k) {
        writeItemsAt(k);
        log.traceLine(readingLines_[k]);
    }
    writeItemsAt(readingLines_.size());
}

} // namespace tamrin
