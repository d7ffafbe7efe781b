/*
 * Presents the store as one class that inherits its working part privately and lets chosen names
 * through. A call by one of those names goes straight to the RixPIOCore member, as the using lines
 * add no code. Undo and redo come in another way, through the virtual functions of
 * CheckpointedStore, whose overrides forward to the same core and so act on the same slots. Code
 * inside the store gets from a RixPIO to its core by RixPIOCore::of, defined at the end.
 */
#pragma once
// The project store as the rest of the program may call it: up to eight open
// projects, each in a slot, addressed by slot number (1-8) or, for one
// section, by codenum. Operations return 0 or a negative StoreError;
// accessors return values directly. Each call is described where the store
// declares it (RixPIOCore.h, which only the store's own code includes), with
// the record, block and undo internals that stay inside the store.
#include "store/project/RixPIOCore.h"
#include "store/undo/CheckpointedStore.h"

#include <utility>

namespace tamrin {

// Private inheritance closes the core's members to outside callers unless a using line names them.
// For example, problemText is let through while clearProblem and writeInPlace are not, so a caller
// can read the noted problem but not reset it directly. A new core operation stays internal until
// it is named here. A using line cannot override a virtual function of the other base, which is
// why the calls that CheckpointedStore also declares are written out as functions.
class RixPIO final : public CheckpointedStore, private RixPIOCore {
public:
    RixPIO() = default;
    // Bases are destroyed in reverse order, so the core releases its slots, and calls the release
    // hook, while the CheckpointedStore part still exists. RixPIO's own destructor has ended by
    // then, so the hook must not call back into the store.
    ~RixPIO() override = default;
    // The slots own their files and tables, which two stores could not share. Deleting the copy
    // operations also leaves the class without a move, so a store stays at one address and is
    // passed by reference.
    RixPIO(const RixPIO&) = delete;
    RixPIO& operator=(const RixPIO&) = delete;
    using RixPIOCore::kSlots;
    using RixPIOCore::kTraceHeader;
    using RixPIOCore::kTraceSection;
    using RixPIOCore::kTraceLinked;

    // ---- slots ----
    using RixPIOCore::slot;
    using RixPIOCore::isSlotInUse;
    using RixPIOCore::firstFreeSlot;
    using RixPIOCore::occupySlot;
    using RixPIOCore::trace;
    using RixPIOCore::isValidCode;
    using RixPIOCore::problemText;
    using RixPIOCore::writeFailureSentence;

    // ---- accessors (unchecked: code must name a loaded group) ----
    using RixPIOCore::getSectionRecord;
    using RixPIOCore::runtime;
    using RixPIOCore::getBaseCode;
    using RixPIOCore::getMasterCode;
    using RixPIOCore::setListPosition;
    using RixPIOCore::clearListPositions;
    using RixPIOCore::getPageCount;
    using RixPIOCore::setPageCount;
    using RixPIOCore::resetPageCounts;
    using RixPIOCore::linkedSlot;
    using RixPIOCore::setLinkedSlot;
    using RixPIOCore::openSectionHdrLayout;
    using RixPIOCore::openSectionFormat;
    using RixPIOCore::openSectionAsLineText;
    using RixPIOCore::editRequest;
    using RixPIOCore::setEditRequest;
    using RixPIOCore::freeEditRequest;
    using RixPIOCore::freeOpenSectionBuffers;
    using RixPIOCore::clearSectionMarks;
    using RixPIOCore::isSectionUnmarked;
    using RixPIOCore::isRetired;
    using RixPIOCore::getProjectHdrLayout;
    using RixPIOCore::getSectionHdrLayout;
    using RixPIOCore::markSectionChanged;

    // ---- project file records ----
    using RixPIOCore::checkProjectHeader;
    using RixPIOCore::readProjectHeader;
    using RixPIOCore::writeProjectHeader;
    using RixPIOCore::readEventRecords;
    using RixPIOCore::readGroupBlocks;
    using RixPIOCore::compareStoredRecord;
    using RixPIOCore::readTextRecord;
    using RixPIOCore::textRecordOffset;

    // ---- format settings and header layouts ----
    using RixPIOCore::projectFormatLine;
    using RixPIOCore::propagateProjectSettings;
    using RixPIOCore::setFlagVal;
    using RixPIOCore::setAuxFlagVal;
    using RixPIOCore::setAttrUse;
    using RixPIOCore::setProjectHdrLayout;
    using RixPIOCore::convertHeaderLayoutType;

    // ---- project lifecycle (RixPIOLifecycle.cpp, RixPIOSaveAs.cpp) ----
    using RixPIOCore::createProject;
    using RixPIOCore::openProject;
    using RixPIOCore::loadProject;
    using RixPIOCore::flushProject;
    using RixPIOCore::saveProject;
    using RixPIOCore::saveProjectAs;
    using RixPIOCore::discardProject;
    using RixPIOCore::closeProject;
    using RixPIOCore::projectChangeState;
    using RixPIOCore::openLinkedProjects;
    using RixPIOCore::markProjectUnchanged;
    using RixPIOCore::closeLinkedProjects;
    using RixPIOCore::pushSectionSettings;
    using RixPIOCore::projectPath;

    // ---- legacy project import (RixPIOLegacyImport.cpp) ----
    using RixPIOCore::importOldProject;

    // ---- adding sections and walking them (RixPIOSections.cpp) ----
    using RixPIOCore::addSection;
    using RixPIOCore::addSectionBuffer;
    using RixPIOCore::findFirstSection;
    using RixPIOCore::findNextSection;
    using RixPIOCore::firstSectionInLanguage;
    using RixPIOCore::nextSectionInLanguage;
    using RixPIOCore::lastSectionInLanguage;
    using RixPIOCore::findSectionOfKind;
    using RixPIOCore::firstSection;
    using RixPIOCore::isSectionInLanguage;
    using RixPIOCore::getSectionNumberText;
    using RixPIOCore::sectionFileKey;
    using RixPIOCore::compareSectionsByNumber;

    // ---- section versions, retiring and marks (RixPIOVersions.cpp) ----
    using RixPIOCore::linkVersion;
    using RixPIOCore::previousVersion;
    using RixPIOCore::rootCode;
    using RixPIOCore::currentVersion;
    using RixPIOCore::setSectionRetired;
    using RixPIOCore::resetSectionRetired;
    using RixPIOCore::setSectionChanged;
    using RixPIOCore::markSection;
    using RixPIOCore::collectMarkedSections;

    // ---- section headers (RixPIOHeaders.cpp) ----
    using RixPIOCore::readHeaderIntoEntry;
    using RixPIOCore::parseHeaderTexts;
    using RixPIOCore::adjustNumberItemWidth;
    using RixPIOCore::mergeProjectHeaderIntoSection;

    // ---- section texts (RixPIOTextStore.cpp) ----
    using RixPIOCore::readSectionTextRecord;

    // ---- opening, storing and giving up section texts (RixPIOSectionTexts.cpp) ----
    using RixPIOCore::kReadWhole;
    using RixPIOCore::kReadConverted;
    using RixPIOCore::kReadTextOnly;
    using RixPIOCore::ZopenSection;
    using RixPIOCore::readStoredText;
    using RixPIOCore::verifySectionText;
    using RixPIOCore::readSectionSourceName;
    using RixPIOCore::zcloseSection;
    using RixPIOCore::closeSection;
    using RixPIOCore::resetSection;
    using RixPIOCore::discardSection;
    using RixPIOCore::remSection;
    using RixPIOCore::duplicateSection;
    using RixPIOCore::fontName;
    using RixPIOCore::isSectionOpen;
    using RixPIOCore::effectiveSectionFormat;

    // ---- working files and section transactions (RixPIOEditFiles.cpp, RixPIOTransactions.cpp) ----
    using RixPIOCore::createSectionEditFile;

    // ---- edits kept for recovery (RixPIORecovery.cpp) ----
    using RixPIOCore::keepEditInRecovery;
    using RixPIOCore::storeRecoveredEdit;
    using RixPIOCore::findRecoveredSection;
    using RixPIOCore::convertSectionBufferToLineText;
    using RixPIOCore::isWorkingFileInUse;
    using RixPIOCore::changeSectionProperties;
    using RixPIOCore::changeSectionUndoably;
    using RixPIOCore::autoSaveSection;
    using RixPIOCore::autoSaveSections;
    using RixPIOCore::saveSectionIfChanged;

    // ---- exporting sections to files (RixPIOExport.cpp) ----
    using RixPIOCore::exportSection;
    using RixPIOCore::exportAllSections;
    using RixPIOCore::stampExportedFile;

    // ---- copying sections between projects (RixPIOCopy.cpp) ----
    using RixPIOCore::kCopyCheckHeader;
    using RixPIOCore::kCopyKeepFormat;
    using RixPIOCore::kCopyWholeProject;
    using RixPIOCore::copySelectedSectionsToProject;

    // ---- the checkpoint store's calls that the rest of the program makes too ----
    std::uint16_t lastSectionCode(int slot) const override { return RixPIOCore::lastSectionCode(slot); }
    // The qualified name matters in all these forwards: without it the call would find the
    // override itself and recurse without end.
    StoreError reassignParentCodes(int slot) override { return RixPIOCore::reassignParentCodes(slot); }
    int sectionsInUse(int slot) const override { return RixPIOCore::sectionsInUse(slot); }
    bool autoSaves(int slot) const override { return RixPIOCore::autoSaves(slot); }

private:
    // RixPIOCore::of converts a RixPIO to its private base, which only RixPIO and its friends may
    // do; without this line the definitions at the end would not compile.
    friend class RixPIOCore;

    // Reached through CheckpointedStore only (undo and redo).
    void setReleaseHook(CheckpointedStore::ReleaseHook hook) override { RixPIOCore::setReleaseHook(std::move(hook)); }
    // In the core, a flag other than 0 leaves the masks as they are.
    void clearPreChangeMasks(int slot, int flag) override { RixPIOCore::clearPreChangeMasks(slot, flag); }
    // Besides the returned code, the core can answer through replaced, a reference that is passed
    // straight on; restoreNextSection has leaveUnsaved as a second one.
    std::uint16_t dropLastSection(int slot, bool restore, std::uint16_t& replaced) override
    {
        return RixPIOCore::dropLastSection(slot, restore, replaced);
    }
    std::uint16_t restoreNextSection(int slot, bool restore, std::uint16_t& replaced, bool& leaveUnsaved) override
    {
        return RixPIOCore::restoreNextSection(slot, restore, replaced, leaveUnsaved);
    }
    void setPreChangeBit(std::uint16_t code, bool clear) override { RixPIOCore::setPreChangeBit(code, clear); }
    void dropUndoneSections(int slot) override { RixPIOCore::dropUndoneSections(slot); }
    void clearRewritePosition(int slot) override { RixPIOCore::clearRewritePosition(slot); }
    int sectionsRestorable(int slot) const override { return RixPIOCore::sectionsRestorable(slot); }
    std::uint64_t countChangedMask(int slot) const override { return RixPIOCore::countChangedMask(slot); }
    std::uint64_t linkChangedMask(int slot) const override { return RixPIOCore::linkChangedMask(slot); }
    void toggleCountChanged(int slot, std::uint64_t mask) override { RixPIOCore::toggleCountChanged(slot, mask); }
    void toggleLinkChanged(int slot, std::uint64_t mask) override { RixPIOCore::toggleLinkChanged(slot, mask); }
    void setCountChanged(int slot, std::uint64_t mask) override { RixPIOCore::setCountChanged(slot, mask); }
    void setLinkChanged(int slot, std::uint64_t mask) override { RixPIOCore::setLinkChanged(slot, mask); }
    // The bytes are returned by value, so what a caller keeps does not change when the record does
    // later.
    std::vector<std::uint8_t> sectionRecordBytes(std::uint16_t code) override
    {
        return RixPIOCore::sectionRecordBytes(code);
    }
    // The span only points at the caller's bytes, which must stay alive during the call.
    bool putSectionRecordBytes(std::uint16_t code, std::span<const std::uint8_t> bytes) override
    {
        return RixPIOCore::putSectionRecordBytes(code, bytes);
    }
};

// Defined here, after the class, because the conversion to the base needs the complete RixPIO. The
// result is the same object seen as its core, not a copy, so a change made through one shows
// through the other.
inline RixPIOCore& RixPIOCore::of(RixPIO& store) { return store; }
// Keeps a const store const on the way to its core.
inline const RixPIOCore& RixPIOCore::of(const RixPIO& store) { return store; }

} // namespace tamrin
