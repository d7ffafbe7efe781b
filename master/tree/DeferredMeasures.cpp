/*
 * Holds, for each thread, the list that takes over measuring work the reading puts off, and runs
 * the noted pieces later. defer stamps a piece with the number of reading lines so far; run does
 * it once, while a temporary log sink gathers what it writes. writeLines merges both sets of lines
 * by that stamp.
 */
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
    // Cleared before the work starts, so neither settle nor runAll takes the piece up again, even
    // when the work throws.
    m.element = nullptr;
    // The lines go with the piece; the log writes them in their place later.
    ParserLog& log = element.parser().log();
    ParserLog::Sink sink = log.sink();
    const int level = log.inputLevel();
    if (sink) log.setSink([&m](std::string_view line) { m.lines.emplace_back(line); });
    log.setInputLevel(m.inputLevel);
    struct Restore {
        ParserLog& log;
        ParserLog::Sink& sink;
        int level;
        ~Restore()
        {
            log.setInputLevel(level);
            if (sink) log.setSink(std::move(sink));
        }
    } restore{log, sink, level};
    element.measureDeferred(m.which);
}

void DeferredMeasures::settle(const Tag& element)
{
    const bool failed = std::uncaught_exceptions() > 0;
    for (DeferredMeasure& m : items_) {
        if (m.element != &element) continue;
        if (failed) m.element = nullptr;
        else run(m);
    }
}

void DeferredMeasures::runAll()
{
    for (DeferredMeasure& m : items_)
        if (m.element) run(m);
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
    // Pieces noted after the last reading line have a slot the loop above does not reach.
    writeItemsAt(readingLines_.size());
}

} // namespace tamrin
