#pragma once
// One open project in the store: its header, section table, event records,
// file and the write positions that keep the file append-only.
#include "store/project/Codenum.h"
#include "store/file/EventRecord.h"
#include "store/file/ProjectFile.h"
#include "store/file/ProjectHeader.h"
#include "store/project/SectionTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamrin {

struct StoredEventRecord {
    EventRecord record;
    std::uint32_t offset = 0;
    bool changed = false;
};

struct ProjectSlot {
    // openMode
    static constexpr int kCreated = 0;
    static constexpr int kReadOnly = 1;
    static constexpr int kWriteDenyOthers = 2;
    static constexpr int kSharedWrite = 3;

    std::uint8_t inUse = 0;
    std::uint8_t headerChanged = 0;
    std::uint8_t autoSave = 0;
    std::uint8_t forcedWrite = 0;
    codenum parentCode = kNoSection;
    std::int16_t linkReferences = 0;
    std::int32_t openMode = 0;
    std::unique_ptr<ProjectHeader> header;
    std::unique_ptr<SectionTable> sections;
    std::unique_ptr<std::vector<StoredEventRecord>> events;
    std::uint32_t writeEnd = 0;
    std::uint32_t savedEnd = 0;
    std::uint32_t rewritePosition = 0;
    std::uint32_t endAfterRewrite = 0;
    std::uint8_t neverSaved = 0;
    std::unique_ptr<ProjectFile> file;
    // While a save collects its in-place writes, the record writers write
    // into it instead of the file (not owned).
    ProjectFile* pending = nullptr;
    std::string path;
    std::int32_t changedSinceSave = 0;
    std::int16_t pageWidth = 0; // 0 means 66
    // Sections whose stored text could not be read when the project was loaded.
    int unreadableTexts = 0;
    // Opened by the store for link entries of other projects (closed with the last of them).
    std::uint8_t openedForLinks = 0;

    // The file the record writers go to.
    ProjectFile* target() const { return pending ? pending : file.get(); }
};

} // namespace tamrin
