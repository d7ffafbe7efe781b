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
#include "master/tree/TagTop.h"

#include <exception>
#include <thread>
#include <utility>

namespace tamrin {

struct ParseDriver::StagedUnit {
    enum class Kind { None, Matter, SectionBody };
    Kind kind = Kind::None; // what the tree is
    int element = 0;        // the matter's element
    std::unique_ptr<Tag> tree;
    BodyNames names;
    int startTags = 0;  // units read: the run's unitDone follows each
    int inputLevel = 0; // the reader's input level once the unit was read
    std::vector<std::string> lines; // what the reading wrote to the log, in order
    bool last = false;  // the reading ended (or failed) after this unit
    std::exception_ptr failure;
};

namespace {

constexpr std::size_t kUnitsAhead = 3;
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

    HandOverQueue<std::unique_ptr<StagedUnit>> queue(kUnitsAhead);
    std::thread reader([&] {
        try {
            readUnits(run, queue, filling);
        } catch (...) {
            try {
                if (!filling) filling = std::make_unique<StagedUnit>();
                filling->failure = std::current_exception();
                filling->last = true;
                queue.push(std::move(filling));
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
                layOutUnit(run, *unit, firstStart);
                last = unit->last;
                failure = unit->failure;
                unit.reset();
                nodepool::handBackFreeBlocks();
            }
        } catch (...) {
            failure = std::current_exception();
            queue.stop();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void ParseDriver::readUnits(const ParseRun& run, HandOverQueue<std::unique_ptr<StagedUnit>>& queue,
                            std::unique_ptr<StagedUnit>& filling)
{
    int start = 0;
    int n = 0;
    while (parser_.nextTag(start, n)) {
        StagedUnit& unit = *filling;
        if (start) {
            ++unit.startTags;
            switch (n) {
            case el::Front:
            case el::Bm:
                unit.kind = StagedUnit::Kind::Matter;
                unit.element = n;
                unit.tree = readMatter(n);
                break;
            case el::Sectcon:
                unit.kind = StagedUnit::Kind::SectionBody;
                unit.tree = readSectionBody(run, unit.names);
                break;
            default: readHead(run, n); break;
            }
            if (!parser_.tagPushedBack()) parser_.pool().reset();
        } else {
            endTag(run, n);
        }
        parser_.clearPending();
        if (unit.tree || unit.startTags >= kMergedUnits) {
            unit.inputLevel = parser_.log().inputLevel();
            if (!queue.push(std::exchange(filling, std::make_unique<StagedUnit>()))) return;
        }
    }
    filling->inputLevel = parser_.log().inputLevel();
    filling->last = true;
    queue.push(std::move(filling));
}

void ParseDriver::layOutUnit(const ParseRun& run, StagedUnit& unit, bool& firstStart)
{
    ParserLog& log = parser_.log();
    for (const std::string& line : unit.lines) log.traceLine(line);
    log.setInputLevel(unit.inputLevel);
    for (int k = 1; k <= unit.startTags; ++k) {
        if (firstStart && writer_) writer_->resetLineFormatWriter();
        firstStart = false;
        // Only the last unit read has a tree: the others went over with it.
        if (k == unit.startTags && unit.tree) {
            if (unit.kind == StagedUnit::Kind::Matter)
                layOutMatter(run, unit.element, static_cast<TagTop&>(*unit.tree));
            else
                finishSectionBody(run, static_cast<SectCon&>(*unit.tree), unit.names);
        }
        if (run.unitDone) run.unitDone();
    }
}

} // namespace tamrin
