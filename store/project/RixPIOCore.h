#pragma once
// Internal to store/.
// The whole project store, for the store's own code and tests: the rest of
// the program holds a RixPIO (RixPIO.h), which shows what it may call;
// RixPIOCore::of(store) opens the rest here.
//
// The project store: up to eight open projects, each in a slot, addressed by
// slot number (1-8) or, for one section, by codenum. Operations return 0 or a
// negative StoreError; accessors return values directly.
//
// The accessors are plain lookups for the many calls from the project view:
// a codenum must name a loaded group. Codes that come from outside (an
// editing-session index file, a tool's argument) are checked with
// isValidCode first.
#include "platform/PrivateTemp.h"
#include "platform/StoreError.h"
#include "sectiontext/lineformat/FormatLine.h"
#include "sectiontext/headers/HdrTexts.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "store/project/Codenum.h"
#include "store/undo/CommandId.h"
#include "store/undo/CodenumArray.h"
#include "store/file/DateStamp.h"
#include "store/file/InPlaceUpdate.h"
#include "store/project/ProjectSlot.h"
#include "store/project/SectAttrFilter.h"
#include "store/project/SectionExportPath.h"
#include "store/project/SectionNumber.h"
#include "store/file/SectionTextRecord.h"
#include "store/project/WorkingFile.h"

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// How a structured text is converted: filter flags 2 (public only) or 4
// (private only), the number-format option and a template's head patch.
struct StructuredRead {
    int filterFlags = 0;
    int numberFormat = 0;
    const HdrTexts* head = nullptr;
};

// A copy of a section inside its project (a master copied through the
// public or private filter becomes a project section of its own).
struct DuplicateRequest {
    codenum source = kNoSection;
    codenum newCode = kNoSection; // set on success
    int numberFormat = 0;
    int filterFlags = 0; // 2 public only, 4 private only
    int language = 0;    // 1 French
};

class RixPIO;
class ExportBatch;

class RixPIOCore {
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
    using FileHook = std::function<std::unique_ptr<ProjectFile>(std::unique_ptr<ProjectFile>)>;

    ~RixPIOCore();
    RixPIOCore(const RixPIOCore&) = delete;
    RixPIOCore& operator=(const RixPIOCore&) = delete;

    // The whole store behind the face the rest of the program holds.
    static RixPIOCore& of(RixPIO& store);
    static const RixPIOCore& of(const RixPIO& store);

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
    // Frees everything the slot owns (the working file of an edit not taken
    // back is kept in the recovery folder) and runs the release hook.
    void releaseSlot(int n);
    // Called for every released slot (the checkpoint store drops its history).
    void setReleaseHook(ReleaseHook hook) { releaseHook_ = std::move(hook); }
    // Makes a working file under a fresh name (createTempFile); tests put in
    // their own to force the names the store must not share.
    using WorkingFileMaker = std::function<TempFile(std::string_view prefix, std::string_view suffix)>;
    void setWorkingFileMaker(WorkingFileMaker maker) { workingFileMaker_ = std::move(maker); }
    // Called before every change of project data.
    void setTraceHook(TraceHook hook) { traceHook_ = std::move(hook); }
    // Wraps the file Save As writes the new project through, before it is
    // renamed into place (tests make writes fail part-way with it).
    void setStagedFileHook(FileHook hook) { stagedFileHook_ = std::move(hook); }
    void trace(int slot, int kind, const char* tag) const
    {
        if (traceHook_)
            traceHook_(slot, kind, tag);
    }

    // True when code names a section in use of an open project.
    bool isValidCode(codenum code) const;

    // Why the last operation that failed did so, said of its file ("is a
    // folder", "is damaged at byte 34812", "could not be written: the disk
    // is full"); empty when nothing more is known than the code.
    const std::string& lastProblem() const { return problem_; }
    // lastProblem, or what the code itself says of the file.
    std::string problemText(StoreError rc) const;
    // For a failed write, a sentence to end a message with (" The project
    // file could not be written: the disk is full."), or for a refused
    // command lock; else empty.
    std::string writeFailureSentence(StoreError rc) const;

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
    // Sets (on) the bits of mask in the section's attribute byte when none of
    // them is set yet, or clears them (off) when any is set; a change marks the
    // record for saving.
    void setAttrUse(codenum code, std::uint8_t mask, bool on);
    ProjectHeader* setProjectHdrLayout(int slot, const HdrLayout& layout);
    int convertHeaderLayoutType(int slot);

    // ---- project lifecycle (RixPIOLifecycle.cpp, RixPIOSaveAs.cpp) ----
    // path empty: an exclusive temporary file in the process's private folder.
    StoreError createProject(std::int32_t kind, int& slot, int language, int headerStyle, bool numberWidthAdjust,
                             const std::string& path, bool createFile);
    // mode 1 read-only, 2 write (a second writer refused), 3 write or, when
    // another writer has the file, read-only with -11 and a valid slot.
    StoreError openProject(const std::string& path, int mode, int& slot);
    StoreError loadProject(int slot);
    StoreError flushProject(int slot);
    StoreError saveProject(int slot);
    // A target the user made read-only is replaced only with replaceReadOnly
    // (else -11, "is read-only"): the caller asks first.
    StoreError saveProjectAs(int slot, const std::string& newPath, int& newSlot, std::int32_t kind,
                             bool replaceReadOnly = false);
    StoreError discardProject(int slot);
    // A read-only project with changes is closed only when discardChanges is set (else -11).
    StoreError closeProject(int slot, bool discardChanges = false);
    // The journal beside the project's file that keeps its saves all or
    // nothing; empty for a project not kept in a file on disk.
    std::string journalPath(int slot) const;
    // 0 unchanged; 2 section records or group words, 3 undo or redo moved
    // away from the saved state, 1 header or event records.
    int projectChangeState(int slot);
    // Opens the projects that link entries name; returns how many. A link
    // that names this very project file is skipped.
    int openLinkedProjects(int slot);
    // A project made for one outside file counts as unchanged: the modified
    // flags, the first group's change marks and its two other change words
    // are cleared.
    void markProjectUnchanged(int slot);
    StoreError closeLinkedProjects(int slot);
    StoreError pushSectionSettings(int slot);
    const std::string& projectPath(int slot) const { return this->slot(slot).path; }

    // ---- legacy project import (RixPIOLegacyImport.cpp) ----
    // Imports the list listPath (".prj", its ".res" beside it) into slot, made
    // with kind 3. Every error releases the slot: -40 list missing or empty,
    // -54 short read, -13 resource file unreadable, -12 a number above 99999.
    StoreError importOldProject(int slot, const std::string& listPath);
    // Reads the resource file; with a layout, its page-header description
    // (when there is one) becomes that layout.
    StoreError importOldResources(const std::string& resourcePath, HdrLayout* layout);
    // Adds a section for every whole record; section files are looked for
    // only inside listFolder.
    StoreError PRJProcess(int slot, const std::string& listFolder, std::string_view records, const HdrLayout& layout);

    // ---- adding sections and walking them (RixPIOSections.cpp) ----
    StoreError addSection(int slot, const SectionEntry& entry, std::string_view sourcePath, codenum& code,
                          bool keepAsIs = false, std::string_view name = {}, const FormatSettings* format = nullptr,
                          int characterMode = 0);
    StoreError addSectionBuffer(int slot, const SectionEntry& entry, std::string_view name, codenum& code,
                                std::string_view text, bool clean, const FormatSettings* format, int characterMode);
    codenum findFirstSection(int slot, bool skipRetired, const SectAttrFilter& filter);
    codenum findNextSection(codenum code, bool skipRetired, const SectAttrFilter& filter);
    // language 1 English, 2 French, 3 any.
    codenum firstSectionInLanguage(int slot, bool skipRetired, const SectAttrFilter& filter, int language);
    codenum nextSectionInLanguage(codenum code, bool skipRetired, const SectAttrFilter& filter, int language);
    codenum lastSectionInLanguage(int slot, bool skipRetired, const SectAttrFilter& filter, int language);
    codenum findSectionOfKind(int slot, std::int32_t kind);
    // The first ordinary section (entry kind 0) in table order, or kNoSection.
    codenum firstSection(int slot, bool skipRetired);
    bool isSectionInLanguage(codenum code, int language);
    std::string getSectionNumberText(codenum code);
    std::string sectionFileKey(codenum code, bool join);
    // Sort comparison of two codenums (held in 32 bits) by their number texts, ignoring case.
    int compareSectionsByNumber(std::uint32_t a, std::uint32_t b);

    // ---- section versions, retiring and marks (RixPIOVersions.cpp) ----
    void linkVersion(codenum fresh, codenum replaced);
    // loadedForm: over every loaded record, else over the counts in use.
    void assignParentCodes(int slot, bool loadedForm);
    StoreError reassignParentCodes(int slot);
    bool previousVersion(codenum code, bool skip, std::uint16_t& previous, bool skipNotCopied);
    std::uint16_t rootCode(codenum code);
    bool currentVersion(codenum code, codenum& current);
    // when null: now.
    int setSectionRetired(codenum code, const std::tm* when);
    int resetSectionRetired(codenum code, int changed);
    void setSectionChanged(codenum code, int value);
    int markSection(codenum code, int mode, bool includeMaster);
    int collectMarkedSections(int slot, CodenumArray& out, DivisionHistogram* histogram);
    int resetEditLevels(int slot, std::string& message);

    // ---- the store's side of undo and redo (RixPIOVersions.cpp) ----
    codenum dropLastSection(int slot, bool restore, std::uint16_t& replaced);
    // leaveUnsaved: the checkpoint being redone must not count as saved.
    codenum restoreNextSection(int slot, bool restore, std::uint16_t& replaced, bool& leaveUnsaved);
    void setPreChangeBit(codenum code, bool clear);
    void dropUndoneSections(int slot);
    void computeRewritePosition(int slot);
    void computeEndAfterRewrite(int slot, int group);
    void clearStaleRetiredStamps(int slot, int group);
    void clearRewritePosition(int slot);
    int sectionsInUse(int slot) const;
    int sectionsRestorable(int slot) const;
    bool autoSaves(int slot) const;
    std::uint64_t countChangedMask(int slot) const;
    std::uint64_t linkChangedMask(int slot) const;
    void toggleCountChanged(int slot, std::uint64_t mask);
    void toggleLinkChanged(int slot, std::uint64_t mask);
    void setCountChanged(int slot, std::uint64_t mask);
    void setLinkChanged(int slot, std::uint64_t mask);
    std::vector<std::uint8_t> sectionRecordBytes(codenum code);
    bool putSectionRecordBytes(codenum code, std::span<const std::uint8_t> bytes);

    // ---- section headers (RixPIOHeaders.cpp) ----
    // language 0 English, 1 French. True when the header was parsed; the
    // entry, when given, then takes the number, date, title and language.
    bool readHeaderIntoEntry(int language, const std::string& path, const HdrLayout& layout, SectionEntry* entry);
    // The same over the file's text already read.
    bool readHeaderIntoEntry(int language, const std::string& path, std::string_view fileText, const HdrLayout& layout,
                             SectionEntry* entry);
    bool parseHeaderIntoEntry(int language, std::string_view text, const HdrLayout& layout, SectionEntry& entry);
    // The texts of a section header as the layout places them; false when none is read.
    bool parseHeaderTexts(int language, std::string_view text, const HdrLayout& layout, int sourceType,
                          HdrTexts& texts);
    void adjustNumberItemWidth(codenum code, HdrLayout& layout, int& numberFormat);
    // Rewrites the header of the section's open text with the project's
    // texts; sourceType 9 takes the entry's. False (after a warning) when the
    // text cannot be rebuilt; the open text is then unchanged.
    bool mergeProjectHeaderIntoSection(codenum code, const HdrTexts* projectTexts, int sourceType, int unused,
                                       HdrLayout* usedLayout, bool useProjectLayout);

    // ---- section texts (RixPIOTextStore.cpp) ----
    // text, when asked, receives the format line (from format when given,
    // else from the record's head) followed by the stored text.
    StoreError readSectionTextRecord(int slot, std::uint64_t offset, SectionTextRecord& head, std::string* name,
                                     std::string* text, const FormatSettings* format);
    StoreError writeSectionText(codenum code, std::string_view sourcePath, std::string_view text,
                                std::string_view nameOverride, bool clean, const FormatSettings* format,
                                int characterMode);
    StoreError storeFileAsSectionText(codenum code, std::string_view sourcePath, std::string_view name, bool clean,
                                      const FormatSettings* format, int characterMode);
    // Reads an outside section file whole: a regular file of 1 to
    // kMaxSectionTextBytes bytes (-40 missing, -48 not a regular file, -54
    // empty, -53 unreadable or too large).
    static StoreError readSectionSourceFile(std::string_view sourcePath, std::string& content);

    // ---- opening, storing and giving up section texts (RixPIOSectionTexts.cpp) ----
    // Read modes of readStoredText.
    static constexpr int kReadWhole = 0;      // format line and stored text
    static constexpr int kReadConverted = 1;  // a structured text converted to line text
    static constexpr int kReadTextOnly = 2;   // the stored text alone
    StoreError ZopenSection(codenum code, int language, bool convertStructured, int numberFormat, bool headerFlag,
                            bool textOnly, std::size_t* prefixLength, bool keepFormat);
    // The section's text as mode asks, the format line rebuilt from format.
    StoreError readStoredText(codenum code, int mode, const FormatSettings& format, std::string* name,
                              std::string* text, std::size_t* prefixLength, const StructuredRead& structured = {});
    // Reads the stored text without keeping it; a structured one goes through
    // the master parser (its header fields, statistics and summaries).
    StoreError verifySectionText(codenum code, int language);
    StoreError readSectionSourceName(codenum code, std::string& name);
    StoreError copySectionText(codenum code, char* destination, std::size_t& count, std::size_t capacity);
    StoreError zcloseSection(codenum code, std::string text, codenum& newCode, bool useProjectHeader);
    StoreError closeSection(codenum code, codenum& newCode, bool keepOpen, bool useProjectHeader);
    StoreError resetSection(codenum code);
    StoreError discardSection(codenum code);
    // level 12 keeps the entry's level.
    StoreError remSection(codenum code, int level);
    // A new section after the project's last one, from the source's entry and
    // its text as the master parser reads it (number format, filter).
    StoreError duplicateSection(DuplicateRequest& request);
    bool testAuxFlag(codenum code, std::uint8_t mask);
    // The font name of format: up to its NUL, all 31 bytes when it has none.
    static std::string fontName(const FormatSettings& format);
    std::uint64_t storedTextSize(codenum code);
    bool isSectionOpen(codenum code) { return runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text.has_value(); }
    // The format a section is shown and edited with; a structured section
    // takes its language from the argument (1 French).
    FormatSettings effectiveSectionFormat(codenum code, int language);

    // ---- working files and section transactions (RixPIOEditFiles.cpp, RixPIOTransactions.cpp) ----
    StoreError createSectionEditFile(codenum code, std::string& path, int language, int numberFormat);

    // ---- edits kept for recovery (RixPIORecovery.cpp) ----
    // The open edit of code whose editor no longer answers: its working file
    // goes to the recovery folder (with its note), and the section is open no
    // more. The kept file's path, or empty when nothing was kept.
    std::string keepEditInRecovery(codenum code);
    // A kept edit's bytes stored as a new version of code (taken back as an
    // editor's save-and-close would be); fresh names the version.
    StoreError storeRecoveredEdit(codenum code, std::string_view bytes, int numberFormat, codenum& fresh);
    // The section of slot a recovery note names: the newest one not removed
    // whose number text is number; kNoSection when none.
    codenum findRecoveredSection(int slot, const std::string& number);
    // Opens a section with line text as its open text, a structured one
    // converted as options say (language, filter, number format).
    StoreError openSectionAsLineText(codenum code, const SectionExportOptions* options);
    StoreError writeSectionEditData(codenum code, const std::string& path, const FormatSettings& format,
                                    int numberFormat);
    // Converts the SGML after the first prefix bytes of source to line text
    // into destination, behind a format line: the source's own, or with
    // rebuildFormatLine one rebuilt from it with the language of the
    // conversion. -83 for a text of 15 bytes or fewer, -86 when it converts
    // to nothing.
    static StoreError convertSectionBufferToLineText(std::string& destination, std::string_view source,
                                                     std::size_t prefix, bool rebuildFormatLine, int numberFormat,
                                                     int filter, int language);
    // True when a section of any open project has path as its working file.
    bool isWorkingFileInUse(const std::string& path) const;
    // Runs change, a change of the section's properties, under the project's
    // command lock for id, then auto-saves the section. -34 without running
    // it while another command holds the lock.
    StoreError changeSectionProperties(codenum code, CommandId id, const std::function<void()>& change);
    // The same, and the section's record as it was before becomes one Undo
    // step (when the change altered it).
    StoreError changeSectionUndoably(codenum code, CommandId id, const std::function<void()>& change);
    StoreError autoSaveSection(codenum code, codenum second);
    StoreError autoSaveSections(const CodenumArray& codes, bool writeGroups, bool updateMarks);
    StoreError saveSectionIfChanged(codenum code);

    // ---- exporting sections to files (RixPIOExport.cpp) ----
    // Writes one section into folder as RTF (options given, target kind not
    // 1, 3 or 4) or line text; name: in, the caller's name (or empty), out,
    // the full path. -42 when the file exists (left alone), -59 for a stored
    // name that would leave folder, -86 when a structured text converts to
    // nothing. used, when given, keeps the batch's names unique. With replace
    // an existing file is replaced by a new one written beside it and renamed
    // over it, so a failed export leaves the old file whole.
    StoreError exportSection(codenum code, std::string& name, const std::string& folder,
                             SectionExportOptions* options, bool prefixes, int filter, bool uniqueNames,
                             UsedExportNames* used, bool replace = false);
    // Exports every marked section; with overwrite an existing file is replaced.
    // exported counts every file written, other the external entries' files
    // among them, removed the external files deleted instead.
    StoreError exportAllSections(int slot, const std::string& folder, int& exported, int& removed, int& other,
                                 SectionExportOptions& options, int filter, bool overwrite);
    // Gives an exported file (a whole path) the date as its access and modification time.
    void stampExportedFile(const std::string& path, const DateStamp& date);
    // Deletes a section's exported file (a regular file only): -43 none, -58 failed.
    StoreError removeExportedSectionFile(codenum code, std::string& name, const std::string& folder, int language,
                                         int targetKind, bool prefixes);

    // ---- copying sections between projects (RixPIOCopy.cpp) ----
    static constexpr int kCopyCheckHeader = 0x01;
    static constexpr int kCopyKeepFormat = 0x02;
    static constexpr int kCopyWholeProject = 0x04;
    StoreError copySectionProjectToProject(int target, codenum source, int flags, std::uint16_t batch,
                                           codenum& fresh);
    StoreError copySelectedSectionsToProject(int target, int source, int& count, int flags);

protected:
    RixPIOCore();

private:
    StoreError failAndRelease(int slot, StoreError error);
    // Adding a section outside a command drops what undo took back and the history.
    void endUndoBeforeAdd(int slot);
    // Clears every link entry's reference to slot (being released).
    void forgetLinksTo(int slot);
    // Whether save and close write this project: never for a read-only open.
    bool writesFile(int slot) const;
    codenum walkSections(int slot, int group, int item, bool skipRetired, const SectAttrFilter& filter);
    // The first section of the slot's table (not following links) that matches.
    codenum firstInTable(int slot, bool skipRetired, const std::function<bool(const SectionEntry&)>& matches);
    void restoreReplacedFlag(codenum replaced, bool dropping, bool& leaveUnsaved);
    void dropRecord(int slot, codenum dropped);
    std::uint32_t rewriteStartOf(int slot, int group);
    void applyGroupFlags(int slot, std::uint64_t mask, bool link, bool toggle);
    void setFlagByte(codenum code, std::uint8_t& byte, std::uint8_t mask, bool on, const char* tag);
    StoreError readOneGroup(int slot, std::uint64_t offset);
    OpenSection& openState(codenum code) { return runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)]; }
    // The working file's text; mergedLayout receives the header layout when
    // the project's header was written into it.
    StoreError editSectionText(codenum code, const FormatSettings& format, int numberFormat, std::string& text,
                               std::unique_ptr<HdrLayout>& mergedLayout);
    HdrTexts templateHeadTexts(codenum code);
    // -33 slot not in use, -22 already open, -21 no stored text, else 0.
    StoreError checkClosedWithText(codenum code);
    // Whether the project's header differs from the one the section's text
    // carries; ignoreItemFlags: a custom project layout that differs only in
    // its items' flag bytes counts as the same.
    bool projectHeaderDiffers(codenum code, bool ignoreItemFlags);
    // Writes the project's header into text (through the section's open
    // fields, which are put back); used receives the layout on success.
    bool withProjectHeader(codenum code, std::string& text, int sourceType, int level, HdrLayout& used);
    // Stores content as the new version of code: from its working file (read
    // and checked by the caller, modified its time) or its open text.
    StoreError storeNewVersion(codenum code, const SectionEntry& entry, const std::string& name,
                               std::string_view content, const std::time_t* modified, codenum& fresh);
    // Deletes the working file of an edit taken back or given up; refuses (and
    // names) anything at its path that is not the file made.
    StoreError dropWorkingFile(const std::string& path, const FileIdentity& made);
    // A section whose edit ends without a new version is edited, no longer being edited.
    void endEditingLevel(codenum code, const char* traceTag);
    // Writes the note beside a new working file: the project and section whose edit it holds.
    void writeRecoveryNote(codenum code, const std::string& workingPath);
    // Shows what was wrong with a working file, and gives its code.
    StoreError reportWorkingFile(const std::string& path, const WorkingFileProblem& problem, std::string_view outcome);
    bool writesAllowed(int slot) const;
    StoreError finishAutoSave(int slot, StoreError rc, bool updateMarks);
    StoreError writeRecordAsStanding(codenum code);
    // With a batch the file is left for the batch to put in place.
    StoreError exportSectionFile(codenum code, std::string& name, const std::string& folder,
                                 SectionExportOptions* options, bool prefixes, int filter,
                                 UsedExportNames* used, bool replace, ExportBatch* batch = nullptr);
    void copyHeaderSettings(int target, int source);

    // Keeps why a write failed (the errno the write layer saw) and returns rc.
    StoreError writeProblem(StoreError rc);
    StoreError noteProblem(StoreError rc, std::string text);
    // Forgets the cause of an earlier failure, at the start of an operation.
    void clearProblem();
    // Plays back the journal of a save that did not complete (a crash) before
    // the file is read: -48 when it cannot be.
    StoreError recoverUnfinishedSave(const std::string& path);
    // The collected in-place writes of a save, made all or nothing.
    StoreError commitInPlace(int slot, InPlaceUpdate& update);
    // Runs writes (record writers) with their writes collected, then
    // commits them; on failure the change marks are as before.
    StoreError writeInPlace(int slot, const std::function<StoreError()>& writes);

    std::array<ProjectSlot, kSlots> slots_;
    std::string problem_;
    TraceHook traceHook_;
    ReleaseHook releaseHook_;
    WorkingFileMaker workingFileMaker_ = createTempFile;
    FileHook stagedFileHook_;
};

} // namespace tamrin
