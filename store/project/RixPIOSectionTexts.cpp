// Section texts in memory: opening a section's text, storing an open text as
// a new version, giving it up, and retiring a section.
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

#include "store/project/AddRollback.h"
#include "platform/RecoveryFolder.h"

#include "platform/AppSingletons.h"
#include "platform/PrivateTemp.h"
#include "platform/Services.h"
#include "sectiontext/util/FileUtils.h"
#include "platform/FixedField.h"
#include "store/undo/ChkPoint.h"
#include "store/project/SectionEntryText.h"
#include "store/project/StructuredText.h"
#include "store/project/WorkingFileGuard.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace tamrin {

namespace {

constexpr int kLevelEdited = 4;
constexpr int kLevelEditing = 5;
constexpr int kLevelCutLoose = 6;

std::size_t idx(codenum code) { return static_cast<std::size_t>(codeItem(code) - 1); }

void stampNow(DateStamp& stamp) { stamp.setLocalTime(std::time(nullptr)); }

// The entry of the version that replaces old.
SectionEntry newVersionEntry(const SectionEntry& old, bool keepOpen)
{
    SectionEntry e = old;
    if (e.sourceType == 1 || e.sourceType == 6 || e.sourceType == 9)
        e.sourceType = 0;
    e.level = keepOpen ? kLevelEditing : kLevelEdited;
    e.attributeSet &= static_cast<std::uint8_t>(~1u);
    e.attributeValues &= static_cast<std::uint8_t>(~1u);
    e.attributeMask &= 0x7C;
    e.word36 = 0;
    e.word50 = 0;
    e.word52 = 0;
    e.byte56 = 0;
    stampNow(e.date);
    return e;
}

} // namespace

FormatSettings RixPIOCore::effectiveSectionFormat(codenum code, int language)
{
    FormatSettings eff = FormatSettings::makeDefault();
    const SectionRecord& r = getSectionRecord(code);
    effectiveFormatSettings(eff, slot(codeSlot(code)).header->format, r.format);
    if (r.entry.isMasterDerived()) {
        if (language == 1)
            eff.flags |= FormatSettings::kFrench;
        else
            eff.flags &= static_cast<std::uint8_t>(~FormatSettings::kFrench);
    }
    return eff;
}

StoreError RixPIOCore::readStoredText(codenum code, int mode, const FormatSettings& format, std::string* name,
                                  std::string* text, std::size_t* prefixLength, const StructuredRead& structured)
{
    const int n = codeSlot(code);
    SectionTextRecord head;
    std::string full;
    const bool wantText = text != nullptr || mode == kReadConverted;
    if (const StoreError e =
            readSectionTextRecord(n, textRecordOffset(code), head, name, wantText ? &full : nullptr, &format))
        return e;
    const std::size_t prefix = full.size() - std::min<std::size_t>(full.size(), head.textLength);
    if (prefixLength)
        *prefixLength = prefix;
    if (mode == kReadConverted) {
        std::string sgml = full.substr(prefix);
        if (structured.head)
            patchSgmlHead(sgml, *structured.head);
        ParserRunOptions options;
        options.filter = (structured.filterFlags & 2) ? 2 : (structured.filterFlags & 4) ? 1 : 0;
        const int language = (format.flags & FormatSettings::kFrench) ? 1 : 0;
        if (const StoreError e = convertStructuredText(sgml, options, language, text != nullptr, structured.numberFormat))
            return e;
        if (text)
            *text = full.substr(0, prefix) + sgml;
        return err::Ok;
    }
    if (!text)
        return err::Ok;
    if (mode == kReadTextOnly)
        full.erase(0, prefix);
    *text = std::move(full);
    return err::Ok;
}

HdrTexts RixPIOCore::templateHeadTexts(codenum code)
{
    const SectionEntry& e = getSectionRecord(code).entry;
    HdrTexts texts;
    copyToField(e.languageBits & sectionattr::kTitleFrench ? texts.sectionTitleFrench : texts.sectionTitleEnglish,
                title(e));
    std::string number = getSectionNumberText(code);
    if (number.size() > 11)
        number.resize(12);
    copyToField(texts.sectionNumber, number);
    copyToField(texts.date, fieldText(e.approvalDate).substr(0, 15));
    return texts;
}

StoreError RixPIOCore::ZopenSection(codenum code, int language, bool convertStructured, int numberFormat,
                                bool headerFlag, bool textOnly, std::size_t* prefixLength, bool keepFormat)
{
    if (const StoreError e = checkClosedWithText(code))
        return e;
    OpenSection& open = openState(code);
    const SectionRecord& r = getSectionRecord(code);
    const FormatSettings eff = effectiveSectionFormat(code, language);
    if (keepFormat)
        open.format = std::make_unique<FormatSettings>(eff);
    const int mode = convertStructured && r.entry.isMasterDerived() ? kReadConverted
                     : textOnly                                     ? kReadTextOnly
                                                                    : kReadWhole;
    HdrTexts head;
    StructuredRead structured{0, numberFormat, nullptr};
    if (r.entry.sourceType == 6) {
        head = templateHeadTexts(code);
        structured.head = &head;
    }
    std::string name, text;
    std::size_t prefix = 0;
    if (const StoreError e = readStoredText(code, mode, eff, &name, &text, &prefix, structured))
        return e;
    if (prefixLength)
        *prefixLength = prefix;
    // A structured text still in SGML has no line-format header to rewrite;
    // converted, it is line text.
    const bool lineText = !r.entry.isMasterDerived() || mode == kReadConverted;
    if (headerFlag && lineText && projectHeaderDiffers(code, false)) {
        HdrLayout used;
        if (withProjectHeader(code, text, mode == kReadConverted ? 0 : r.entry.sourceType, r.entry.level, used))
            open.layout = std::make_unique<HdrLayout>(used);
    }
    open.name = std::move(name);
    open.length = static_cast<std::uint32_t>(text.size());
    open.text = std::move(text);
    open.textIsWorkingFile = false;
    return err::Ok;
}

StoreError RixPIOCore::checkClosedWithText(codenum code)
{
    if (!isSlotInUse(codeSlot(code)))
        return err::BadSlot;
    if (openState(code).text)
        return err::SectionOpen;
    if (getSectionRecord(code).textOffset == 0)
        return err::NoStoredText;
    return err::Ok;
}

StoreError RixPIOCore::verifySectionText(codenum code, int language)
{
    if (const StoreError e = checkClosedWithText(code))
        return e;
    const SectionRecord& r = getSectionRecord(code);
    const int mode = r.entry.isMasterDerived() ? kReadConverted : kReadWhole;
    return readStoredText(code, mode, effectiveSectionFormat(code, language), nullptr, nullptr, nullptr);
}

StoreError RixPIOCore::readSectionSourceName(codenum code, std::string& name)
{
    if (const StoreError e = checkClosedWithText(code))
        return e;
    SectionTextRecord head;
    return readTextRecord(codeSlot(code), textRecordOffset(code), head, &name, nullptr);
}

StoreError RixPIOCore::copySectionText(codenum code, char* destination, std::size_t& count, std::size_t capacity)
{
    count = 0;
    if (const StoreError e = ZopenSection(code, 0, false, 0, false, true, nullptr, false))
        return e;
    const std::string& text = *openState(code).text;
    count = std::min(capacity, text.size());
    if (count)
        std::memcpy(destination, text.data(), count);
    return resetSection(code);
}

StoreError RixPIOCore::reportWorkingFile(const std::string& path, const WorkingFileProblem& problem,
                                     std::string_view outcome)
{
    notifier().show(Severity::Warning, workingFileMessage(path, problem, outcome));
    return problem.code;
}

StoreError RixPIOCore::dropWorkingFile(const std::string& path, const FileIdentity& made)
{
    // The edit is over: whatever happens here, its file no longer outlives the program.
    releaseAtExit(path);
    // Only a file this process made in its own folder is ever deleted.
    const std::string& folder = privateTempFolder();
    if (folder.empty() || path.compare(0, folder.size() + 1, folder + "/") != 0)
        return err::WorkingFileUndeletable;
    if (const WorkingFileGuard* guard = appSingleton<WorkingFileGuard>(); guard && guard->isHeld(path))
        return err::WorkingFileLocked;
    {
        LockedFile probe;
        const WorkingFileProblem problem = openWorkingFile(path, made, probe);
        if (problem.code == err::FileMissingForRead)
            return err::Ok;
        if (problem.code)
            return reportWorkingFile(path, problem, "it was not deleted.");
        // An editor still writing holds its lock: the file is not ours to delete yet.
        if (lockFile(probe.fd(), LockKind::Shared, false) != 0)
            return err::WorkingFileLocked;
    }
    if (!removeFile(path))
        return err::WorkingFileUndeletable;
    removeFile(recoveryNotePath(path));
    return err::Ok;
}

StoreError RixPIOCore::storeNewVersion(codenum code, const SectionEntry& entry, const std::string& name,
                                   std::string_view content, const std::time_t* modified, codenum& fresh)
{
    const int n = codeSlot(code);
    const OpenSection& open = openState(code);
    const bool clean = entry.sourceType == 0;
    // An empty text would retire the real one for nothing.
    if (content.empty())
        return err::ShortRead;
    endUndoBeforeAdd(n);
    const AddRollback before(slot(n));
    if (const StoreError e = addSection(n, entry, {}, fresh))
        return e;
    // A version from a working file is stamped with the time the editor saved
    // it, and named (when the old version had no name) by its path.
    const std::string_view storedName = name.empty() && open.textIsWorkingFile ? std::string_view(*open.text) : name;
    const StoreError e = writeSectionText(fresh, {}, content, storedName, clean,
                                          open.textIsWorkingFile ? open.format.get() : nullptr,
                                          static_cast<int>(open.characterMode));
    if (e == err::Ok && modified)
        getSectionRecord(fresh).entry.date.setLocalTime(*modified);
    if (e != err::Ok) {
        // The record added for the version must not stay behind without a text.
        before.restore(slot(n));
        fresh = kNoSection;
        return writeProblem(e);
    }
    return e;
}

StoreError RixPIOCore::closeSection(codenum code, codenum& newCode, bool keepOpen, bool useProjectHeader)
{
    newCode = kNoSection;
    if (!isSlotInUse(codeSlot(code)) || !openState(code).text)
        return err::SectionNotOpen;
    const int n = codeSlot(code);
    SectionTextRecord head;
    std::string name;
    if (const StoreError e = readTextRecord(n, textRecordOffset(code), head, &name, nullptr))
        return e;
    const SectionRecord* old = &getSectionRecord(code);
    SectionEntry entry = newVersionEntry(old->entry, keepOpen);

    OpenSection& open = openState(code);
    HdrLayout layout = old->layout;
    HdrLayout* projectLayout = nullptr;
    if (open.layout)
        layout = *open.layout;
    else if (useProjectHeader && getProjectHdrLayout(n, projectLayout) && projectLayout)
        layout = *projectLayout;

    // Number, title and date as the edited header has them. A structured
    // section was edited in the language of its open (its format copy); its
    // stored format does not record it.
    const FormatSettings& languageSource =
        old->entry.isMasterDerived() && open.format ? *open.format : old->format;
    const int language = (languageSource.flags & FormatSettings::kFrench) ? 1 : 0;
    // The working file is read once, and only when it is still the file made:
    // its header and its text come from the same bytes.
    std::string fileText;
    std::time_t modified = 0;
    if (open.textIsWorkingFile) {
        const WorkingFileProblem problem = readWorkingFile(*open.text, open.workingFile, fileText, modified);
        if (problem.code)
            return reportWorkingFile(*open.text, problem, "the edit was not stored and stays open.");
        readHeaderIntoEntry(language, *open.text, fileText, layout, &entry);
    } else {
        parseHeaderIntoEntry(language, *open.text, layout, entry);
    }

    trace(n, kTraceSection, "closeSection");
    codenum fresh = kNoSection;
    if (const StoreError e = storeNewVersion(code, entry, name, open.textIsWorkingFile ? fileText : *open.text,
                                             open.textIsWorkingFile ? &modified : nullptr, fresh))
        return e;

    // Adding may have moved the group blocks: look the old record up again.
    // An intermediate save is cut loose only now: a failed store leaves the
    // edit as it was.
    if (SectionEntry& e = getSectionRecord(code).entry; e.level == kLevelEditing) {
        trace(n, kTraceSection, "closeSection - set SectAttr.Level");
        e.level = kLevelCutLoose;
        markSectionChanged(code);
    }
    OpenSection& was = openState(code);
    std::string text = std::move(*was.text);
    const bool workingFile = was.textIsWorkingFile;
    const FileIdentity made = was.workingFile;
    const std::uint32_t length = was.length;
    std::unique_ptr<FormatSettings> format = std::move(was.format);
    freeOpenSectionBuffers(code, false);
    // The text is closed now; an old version already retired stays so, and the new one stands either way.
    (void)remSection(code, sectionattr::kLevelUnchanged);
    linkVersion(fresh, code);

    SectionRecord& fr = getSectionRecord(fresh);
    fr.layout = layout;
    fr.layout.recountRows();
    newCode = fresh;

    if (keepOpen) {
        OpenSection& next = openState(fresh);
        next.text = std::move(text);
        next.textIsWorkingFile = workingFile;
        next.workingFile = made;
        next.length = length;
        next.format = std::move(format);
        return err::Ok;
    }
    return workingFile ? dropWorkingFile(text, made) : err::Ok;
}

StoreError RixPIOCore::zcloseSection(codenum code, std::string text, codenum& newCode, bool useProjectHeader)
{
    newCode = kNoSection;
    if (!isSlotInUse(codeSlot(code)) || !openState(code).text)
        return err::SectionNotOpen;
    OpenSection& open = openState(code);
    if (open.textIsWorkingFile) {
        // The text replaces the edit: its working file is no longer wanted. A
        // damaged one is told there; one left behind goes with the private folder.
        (void)dropWorkingFile(*open.text, open.workingFile);
        open.textIsWorkingFile = false;
        open.workingFile = {};
    }
    open.length = static_cast<std::uint32_t>(text.size());
    open.text = std::move(text);
    return closeSection(code, newCode, false, useProjectHeader);
}

StoreError RixPIOCore::resetSection(codenum code)
{
    if (!isSlotInUse(codeSlot(code)) || !openState(code).text)
        return err::SectionNotOpen;
    OpenSection& open = openState(code);
    // A damaged working file is told there; one left behind goes with the private folder.
    if (open.textIsWorkingFile)
        (void)dropWorkingFile(*open.text, open.workingFile);
    freeOpenSectionBuffers(code, false);
    return err::Ok;
}

StoreError RixPIOCore::discardSection(codenum code)
{
    if (!isSlotInUse(codeSlot(code)) || !openState(code).text)
        return err::SectionNotOpen;
    OpenSection& open = openState(code);
    // Only a working file is deleted; an open text held in memory is no path.
    const StoreError result = open.textIsWorkingFile ? dropWorkingFile(*open.text, open.workingFile) : err::Ok;
    freeOpenSectionBuffers(code, false);
    endEditingLevel(code, "discardSection - reset SectAttr.Level");
    return result;
}

void RixPIOCore::endEditingLevel(codenum code, const char* traceTag)
{
    SectionEntry& e = getSectionRecord(code).entry;
    if (e.level == kLevelEditing) {
        trace(codeSlot(code), kTraceSection, traceTag);
        e.level = kLevelEdited;
        markSectionChanged(code);
    }
}

StoreError RixPIOCore::remSection(codenum code, int level)
{
    if (openState(code).text)
        return err::SectionOpen;
    if (isRetired(code))
        return err::AlreadyRetired;
    SectionRecord& r = getSectionRecord(code);
    if (r.entry.isMasterDerived())
        return err::Ok;
    const int n = codeSlot(code);
    if (level == sectionattr::kLevelUnchanged) {
        trace(n, kTraceSection, "remSection - set sectblk_p.isRetired");
    } else {
        trace(n, kTraceSection, "remSection - reset SectAttr.Level, set sectblk_p.isRetired");
        r.entry.level = level;
    }
    const ChkPoint* chk = checkpoints();
    if (chk && chk->pending(n) != 0) {
        // Undo restores the changed flag the section had before the command.
        GroupRuntimeTable& rt = runtime(code);
        const std::uint32_t changed = rt.sectionChanged[idx(code)] ? 1 : 0;
        const std::uint64_t bit = std::uint64_t{1} << idx(code);
        rt.preChangeMask = changed ? (rt.preChangeMask | bit) : (rt.preChangeMask & ~bit);
        rt.savedState[idx(code)] = static_cast<std::uint16_t>(changed << 12 | (getBaseCode(code) & 0x0FFF));
    }
    stampNow(r.isRetired);
    markSectionChanged(code);
    return err::Ok;
}

bool RixPIOCore::testAuxFlag(codenum code, std::uint8_t mask)
{
    return (getSectionRecord(code).format.auxFlags & mask) != 0;
}

std::string RixPIOCore::fontName(const FormatSettings& format) { return std::string(format.fontText()); }

std::uint64_t RixPIOCore::storedTextSize(codenum code)
{
    if (getSectionRecord(code).textOffset == 0)
        return 0;
    SectionTextRecord head;
    if (readTextRecord(codeSlot(code), textRecordOffset(code), head, nullptr, nullptr) != err::Ok)
        return 0;
    return head.recordSize();
}

} // namespace tamrin
