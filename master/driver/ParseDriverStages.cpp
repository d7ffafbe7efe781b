// The parse driver's run in two stages: a thread of its own reads the input
// and builds each unit's tree (front or back matter, a section body; heads
// are read and noted there), and hands it, with the lines its reading wrote
// to the log, to the calling thread, which writes those lines, lays the
// unit out and frees it. The reading runs at most a few units ahead, so the
// memory a run needs stays the same however long the master.
#include "master/driver/HandOverQueue.h"
#include "master/driver/ParseDriver.h"
#include "master/parser/ElementTable.h"
#include "master/parser/NodePool.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/DeferredMeasures.h"
#include "master/tree/SectCon.h"
#include "master/tree/TagTop.h"

#include <exception>
#include <thread>
#include <utility>

namespace tamrin {

struct ParseDriver::StagedUnit {
    std::vector<std::string> lines; // what the reading wrote to the log, in order
    // What the reading left to the layout; its trees (below) go first.
    DeferredMeasures measures{lines};
    int element = 0; // the matter's element
    std::unique_ptr<TagTop> matter;
    std::optional<SectCon> body;
    BodyNames names;
    int startTags = 0;  // units read: the run's unitDone follows each
    int inputLevel = 0; // the reader's input level once the unit was read
    bool last = false;  // the reading ended (or failed) after this unit
    std::exception_ptr failure;

    bool hasTree() const { return matter || body; }
    // Empty again, for the next unit (its buffers kept).
    void clear()
    {
        matter.reset();
        body.reset();
        measures.clear();
        startTags = 0;
        lines.clear();
        last = false;
        failure = nullptr;
    }
};

namespace {

constexpr std::size_t kUnitsAhead = 8;
// A stage that waits sleeps until this many units are ready (or have room):
// on a busy machine each wake-up may wait for a processor.
constexpr std::size_t kUnitsAWake = 4;
// Units without a tree (heads, divisions) go over together, with the next
// one that has a tree, but never more than this many.
constexpr int kMergedUnits = 16;

// Joins the reading thread however the layout ends.
struct Joined {
    std::thread& thread;
    ~Joined()
    {
        if (thread.joinable()) thread.join();
    }
};

} // namespace

void ParseDriver::processInStages(const ParseRun& run)
{
    ParserLog& readLog = parser_.log();
    auto side = std::make_unique<LayoutSide>();
    side->log.setSink(readLog.sink());
    // The reading's lines wait in the unit being read; a log without a sink stays so.
    std::unique_ptr<StagedUnit> filling = std::make_unique<StagedUnit>();
    struct SinkBack {
        ParserLog& log;
        ParserLog::Sink sink;
        ~SinkBack() { log.setSink(std::move(sink)); }
    } sinkBack{readLog, readLog.sink()};
    if (readLog.active()) readLog.setSink([&filling](std::string_view line) { filling->lines.emplace_back(line); });

    HandOverQueue<std::unique_ptr<StagedUnit>> queue(kUnitsAhead, kUnitsAWake);
    // Units laid out go back to the reading empty: a unit holds a section
    // body, too large to take from the general allocator every section.
    HandOverQueue<std::unique_ptr<StagedUnit>> spare(kUnitsAhead + 3);
    std::thread reader([&] {
        try {
            readUnits(run, queue, spare, filling);
        } catch (...) {
            try {
                if (!filling) filling = std::make_unique<StagedUnit>();
                filling->failure = std::current_exception();
                filling->last = true;
                queue.push(std::move(filling));
                queue.finish();
            } catch (...) {
                std::terminate(); // the layout would wait for ever
            }
        }
    });
    std::exception_ptr failure;
    {
        Joined joined{reader};
        LayoutSideScope scope(parser_, *side);
        bool firstStart = true;
        try {
            for (bool last = false; !last;) {
                std::unique_ptr<StagedUnit> unit = queue.pop();
                if (!unit) break; // the reading finished without its last unit: nothing more comes
                layOutUnit(run, *unit, firstStart);
                last = unit->last;
                failure = unit->failure;
                unit->clear();
                nodepool::handBackFreeBlocks();
                spare.tryPush(std::move(unit));
            }
        } catch (...) {
            failure = std::current_exception();
            queue.stop();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void ParseDriver::readUnits(const ParseRun& run, HandOverQueue<std::unique_ptr<StagedUnit>>& queue,
                            HandOverQueue<std::unique_ptr<StagedUnit>>& spare, std::unique_ptr<StagedUnit>& filling)
{
    int start = 0;
    int n = 0;
    while (parser_.nextTag(start, n)) {
        StagedUnit& unit = *filling;
        if (start) {
            ++unit.startTags;
            switch (n) {
            case el::Front:
            case el::Bm: {
                DeferMeasuresScope later(unit.measures);
                unit.element = n;
                unit.matter = readMatter(n);
                break;
            }
            case el::Sectcon: {
                DeferMeasuresScope later(unit.measures);
                readSectionBody(run, unit.names, unit.body);
                break;
            }
            default: readHead(run, n); break;
            }
            if (!parser_.tagPushedBack()) parser_.pool().reset();
        } else {
            endTag(run, n);
        }
        parser_.clearPending();
        if (unit.hasTree() || unit.startTags >= kMergedUnits) {
            unit.inputLevel = parser_.log().inputLevel();
            std::unique_ptr<StagedUnit> next = spare.tryPop();
            if (!next) next = std::make_unique<StagedUnit>();
            if (!queue.push(std::exchange(filling, std::move(next)))) return;
        }
    }
    filling->inputLevel = parser_.log().inputLevel();
    filling->last = true;
    queue.push(std::move(filling));
    queue.finish();
}

void ParseDriver::layOutUnit(const ParseRun& run, StagedUnit& unit, bool& firstStart)
{
    ParserLog& log = parser_.log();
    unit.measures.runAll();
    unit.measures.writeLines(log);
    log.setInputLevel(unit.inputLevel);
    for (int k = 1; k <= unit.startTags; ++k) {
        if (firstStart && writer_) writer_->resetLineFormatWriter();
        firstStart = false;
        // Only the last unit read has a tree: the others went over with it.
        if (k == unit.startTags) {
            if (unit.matter) layOutMatter(run, unit.element, *unit.matter);
            if (unit.body) finishSectionBody(run, *unit.body, unit.names);
        }
        if (run.unitDone) run.unitDone();
    }
}

} // namespace tamrin
