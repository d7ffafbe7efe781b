#pragma once
// The project store: up to eight open projects, each in a slot, addressed by
// slot number (1-8) or, for one section, by codenum. Operations return 0 or a
// negative StoreError; accessors return values directly.
//
// The accessors are plain lookups for the many calls from the project view:
// a codenum must name a loaded group. Codes that come from outside (an
// editing-session index file, a tool's argument) are checked with
// isValidCode first.
#include "platform/StoreError.h"
#include "sectiontext/FormatLine.h"
#include "store/Codenum.h"
#include "store/DateStamp.h"
#include "store/ProjectSlot.h"
#include "store/SectionTextRecord.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tamrin {

class RixPIO {
public:
    static constexpr int kSlots = 8;
    static constexpr int kMaxGroups = SectionTable::kMaxGroups;
    static constexpr int kItemsPerGroup = static_cast<int>(GroupBlock::kItems);
    // Event records a project may chain; the store itself only ever makes one.
    static constexpr std::size_t kMaxEventRecords = 11;
    // Trace kinds of the change hook.
    static constexpr int kTraceHeader = 1;
    static constexpr int kTraceSection = 2;
    static constexpr int kTraceLinked = 3;

    using TraceHook = std::function<void(int slot, int kind, const char* tag)>;
    using ReleaseHook = std::function<void(int slot)>;

    RixPIO();
    ~RixPIO();
    RixPIO(const RixPIO&) = delete;
    RixPIO& operator=(const RixPIO&) = delete;

    // ---- slots ----
    ProjectSlot& slot(int n) { return slots_[static_cast<std::size_t>(n - 1)]; }
    const ProjectSlot& slot(int n) const { return slots_[static_cast<std::size_t>(n - 1)]; }
    bool isSlotInUse(int n) const { return n >= 1 && n <= kSlots && slot(n).inUse; }
    // 1-8, or 0 when all are in use.
    int firstFreeSlot() const;
    // Puts a project into a free slot: in use, a default header (the real one
    // is read later), an empty section table and event list, write end and
    // saved end at the file's length.
    void occupySlot(int n, std::unique_ptr<ProjectFile> file, std::string path, int openMode,
                    std::int32_t kind = 0, std::uint8_t language = 0);
    // Frees everything the slot owns (working files of sections handed to an
    // editor are deleted) and runs the release hook.
    void releaseSlot(int n);
    // Called for every released slot (the checkpoint store drops its history).
    void setReleaseHook(ReleaseHook hook) { releaseHook_ = std::move(hook); }
    // Called before every change of project data.
    void setTraceHook(TraceHook hook) { traceHook_ = std::move(hook); }
    void trace(int slot, int kind, const char* tag) const
    {
        if (traceHook_)
            traceHook_(slot, kind, tag);
    }

    // True when code names a section in use of an open project.
    bool isValidCode(codenum code) const;

    // ---- accessors (unchecked: code must name a loaded group) ----
    SectionRecord& getSectionRecord(codenum code);
    GroupRuntimeTable& runtime(codenum code);
    std::uint16_t getBaseCode(codenum code);
    std::uint16_t getMasterCode(codenum code);
    void clearPreChangeMasks(int slot, int flag);
    std::uint16_t getListPosition(codenum code);
    int setListPosition(codenum code, std::uint16_t position);
    void clearListPositions(int slot);
    std::uint8_t getPageCount(codenum code);
    int setPageCount(codenum code, std::uint8_t count);
    void resetPageCounts(int slot);
    std::uint32_t linkedSlot(codenum code);
    int setLinkedSlot(codenum code, std::uint32_t linked);
    HdrLayout* openSectionHdrLayout(codenum code);
    FormatSettings* openSectionFormat(codenum code);
    EditRequest* editRequest(codenum code);
    void setEditRequest(codenum code, std::shared_ptr<EditRequest> request);
    void freeEditRequest(codenum code);
    void freeOpenSectionBuffers(codenum code, bool keepCopies);
    void clearSectionMarks(int slot);
    bool isSectionUnmarked(codenum code);
    codenum lastSectionCode(int slot) const;
    codenum nextFreeCode(int slot) const;
    bool isRetired(codenum code);
    // True when the record has a successor that undo has dropped.
    bool successorDropped(codenum code);
    // The retired stamp when retired, else a shared empty stamp; null for none.
    const DateStamp* retiredStamp(codenum code);
    int getProjectHdrLayout(int slot, HdrLayout*& layout);
    int getSectionHdrLayout(codenum code, HdrLayout*& layout);
    void markSectionChanged(codenum code);

    // ---- project file records ----
    // Reads and checks the first 672 bytes of file: 0, -31, -32, -53, -54.
    static StoreError checkProjectHeader(ProjectFile& file, ProjectHeader* header = nullptr);
    StoreError readProjectHeader(int slot);
    StoreError writeProjectHeader(int slot);
    StoreError readEventRecords(int slot);
    StoreError appendEventRecord(int slot);
    StoreError writeEventRecord(int slot, std::size_t index, bool append);
    StoreError readGroupBlocks(int slot);
    StoreError appendGroupBlock(int slot);
    StoreError writeGroupBlock(int slot, int group, bool append);
    // Builds, in the spare block, the block to write for a group whose item
    // count undo has shrunk below the block's count word; false when it has not.
    bool prepareShrunkBlock(int slot, int group);
    StoreError writeSectionRecord(codenum code);
    // 0 when the stored record equals memory, else the 1-based position of
    // the first differing byte; negative on a file error.
    int compareStoredRecord(codenum code, bool useSpare);
    StoreError writeGroupCount(int slot, int group);
    StoreError writeGroupLink(codenum code);
    // Appends a section text record; text may be absent (a record with a name
    // only). format, when given, receives the text's decoded format line.
    StoreError appendSectionTextRecord(int slot, std::string_view name, std::optional<std::string_view> text,
                                       FormatSettings* format, std::uint32_t* recordOffset = nullptr);
    // Reads a text record at a file offset. Name and text lengths are checked
    // against the file before anything is allocated: -31 bad head, -54 when the
    // record runs past the end of the file.
    StoreError readTextRecord(int slot, std::uint64_t offset, SectionTextRecord& head, std::string* name,
                              std::string* text);
    // File offset of a section's text record (0 when it has none).
    std::uint64_t textRecordOffset(codenum code);

    // ---- format settings and header layouts ----
    int projectFormatLine(int slot, std::string& line);
    int propagateProjectSettings(int slot, std::uint8_t mask);
    void setFlagVal(codenum code, std::uint8_t mask, bool on);
    void setAuxFlagVal(codenum code, std::uint8_t mask, bool on);
    bool testFlagVal(codenum code, std::uint8_t mask);
    ProjectHeader* setProjectHdrLayout(int slot, const HdrLayout& layout);
    int convertHeaderLayoutType(int slot);

private:
    StoreError failAndRelease(int slot, StoreError error);
    void setFlagByte(codenum code, std::uint8_t& byte, std::uint8_t mask, bool on, const char* tag);
    StoreError readOneGroup(int slot, std::uint64_t offset);

    std::array<ProjectSlot, kSlots> slots_;
    TraceHook traceHook_;
    ReleaseHook releaseHook_;
};

} // namespace tamrin
