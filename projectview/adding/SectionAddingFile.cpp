// Adding a section file, opening an outside master in a temporary project and
// making a new section from the template.
#include "projectview/adding/SectionAdding.h"

#include "master/layout/SectionNumbers.h"
#include "platform/AppSingletons.h"
#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/documents/CTamrinPrj.h"
#include "store/undo/CommandLock.h"
#include "platform/InputFile.h"
#include "platform/PrivateTemp.h"
#include "platform/WriteAll.h"
#include "projectview/adding/BilingualText.h"
#include "projectview/adding/EntryValidators.h"
#include "projectview/adding/MasterSections.h"
#include "projectview/adding/ExternalEntry.h"
#include "projectview/adding/SectionAddingMessages.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/lineformat/AnsiCase.h"
#include "sectiontext/lineformat/FormatLine.h"
#include "store/file/EntryAttributes.h"
#include "store/undo/ChkPoint.h"
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/headers/SectionHeaderEntry.h"
#include "store/undo/ViewRefresher.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {

namespace {

// Brings whole section files into a project: masters from disk, converted documents handed over as
// text, and new sections made from a template. All of them end in addSectionFile, which builds an
// entry from the file's header or the text's heading, adds it under a command lock, applies a
// header layout where needed and auto-saves. A structured master of several sections is sent to
// addMasterSections, which writes each section to a temporary file and calls addSectionFile again
// for it. Between these calls the members entryName_ and batch_ carry the entry's name and hold
// back the capacity note, so they must be put back afterwards.
constexpr int kProjectFull = 213;
constexpr int kNearCapacity = 207;
constexpr int kSectionsAddedString = 154;
// With eight sections the question names six numbers and ends in ", ...".
constexpr std::size_t kNumbersNamed = 6;
// 256 shifted by 20 is 268,435,456 bytes (256 MiB).
constexpr std::uint64_t kMaxMasterBytes = std::uint64_t(256) << 20;

bool isStructuredMasterName(std::string_view extension) { return toAnsiLower(extension) == ".sgm"; }

// Only lines with text count towards this; blank ones are passed over free.
constexpr int kLinesLookedAt = 12;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A line of a converted text without its record byte and outer blanks.
std::string_view lineText(std::string_view line)
{
    // The cast matters: where char is signed, accented letters above 0x7F would be negative, and
    // would be stripped as if they were control bytes.
    while (!line.empty() && (static_cast<unsigned char>(line.front()) < 0x20 || line.front() == ' '))
        line.remove_prefix(1);
    while (!line.empty() && (static_cast<unsigned char>(line.back()) < 0x20 || line.back() == ' '))
        line.remove_suffix(1);
    return line;
}

// "Section 03 11 00 - Concrete Forming" or "SECTION 031100": the digits of the
// number, and the title the line goes on with (may be empty).
bool sectionLine(std::string_view text, std::string& digits, std::string& rest)
{
    const std::string lower = toAnsiLower(text);
    // rfind from position 0 tests the start of the line only; 7 is the length of "section". A line
    // starting with "Sections" gets past this but fails below, since the "s" ends the scan with no
    // digits.
    std::size_t at = lower.rfind("section", 0) == 0 ? 7 : std::string::npos;
    if (at == std::string::npos)
        return false;
    digits.clear();
    while (at < text.size() && (text[at] == ' ' || text[at] == '\xA0'))
        ++at;
    // Blanks, stops and no-break spaces between digits are dropped: "03 11 00 - Concrete Forming"
    // gives "031100" and stops at the dash.
    while (at < text.size() && (isDigit(text[at]) || text[at] == ' ' || text[at] == '.' || text[at] == '\xA0')) {
        if (isDigit(text[at]))
            digits += text[at];
        ++at;
    }
    // Keeps ordinary sentences out: "Section 3 applies" has one digit and is no heading.
    if (digits.size() < 5 || digits.size() > 10)
        return false;
    rest = std::string(lineText(text.substr(at)));
    while (!rest.empty() && (rest.front() == '-' || rest.front() == ':' || rest.front() == ' '))
        rest.erase(0, 1);
    return true;
}

// The number and title a document's first lines give (its heading, as
// "Section 03 11 00" with the title on that line or the next); false when none.
bool headingOfText(std::string_view text, std::string& number, std::string& title)
{
    // The search starts after the first line break, so the first line is never taken for a
    // heading, and a text without any line break gives none.
    std::size_t at = text.find('\n'); // the format line
    int looked = 0;
    bool found = false;
    while (at != std::string_view::npos && looked < kLinesLookedAt) {
        const std::size_t end = text.find('\n', at + 1);
        // The last line may lack a line break; end is then npos, the rest of the text is taken,
        // and the loop ends on its next test.
        const std::string_view line = lineText(text.substr(at + 1, end == std::string_view::npos ? end : end - at - 1));
        at = end;
        if (line.empty())
            continue;
        ++looked;
        // The number stood alone on its line, so the next line with text is the title, whatever it
        // says.
        if (found) {
            title = std::string(line);
            return true;
        }
        std::string digits, rest;
        if (!sectionLine(line, digits, rest))
            continue;
        number = spacedSectionNumber(digits, SpacedBy::Blank);
        title = rest;
        if (!title.empty())
            return true;
        found = true;
    }
    // True with an empty title when the number was found but the text or the line allowance ran
    // out before a title came.
    return found;
}

bool isMasterExtension(std::string_view extension)
{
    const std::string e = toAnsiLower(extension);
    return e == ".mas" || e == ".sgm";
}

} // namespace

SectionAdding::SectionAdding(RixPIO& store, int slot, SectionEntryDialogs* dialogs, ViewRefresher* views,
                             SectionEditLauncher* editor, CTamrinPrj* document)
    : store_(store), slot_(slot), dialogs_(dialogs), views_(views), editor_(editor), document_(document)
{
}

int SectionAdding::sectionCount() const
{
    if (!store_.isSlotInUse(slot_))
        return 0;
    SectionTable& t = *store_.slot(slot_).sections;
    int count = 0;
    // Groups are numbered from 1, so the last one is groupCount itself.
    for (int g = 1; g <= t.groupCount; ++g)
        count += t.itemCount(g);
    return count;
}

void SectionAdding::reportSectionCount() const
{
    if (batch_)
        return;
    const int count = sectionCount();
    // Strictly above the limit: 3896 sections say nothing, 3897 bring the note.
    if (count > kSectionWarningCount)
        notifier().show(Severity::Info, formatMessage(loadString(kNearCapacity), {std::to_string(count)}));
}

StoreError SectionAdding::autoSaveSection(codenum code, std::string_view what) const
{
    // Asks the slot the code belongs to, not slot_.
    if (!store_.autoSaves(codeSlot(code)))
        return err::Ok;
    const StoreError rc = store_.autoSaveSection(code, kNoSection);
    if (rc != err::Ok)
        notifier().show(Severity::Warning,
                        withCause(storeMessage("RixPView: Error auto-saving '%s', rc=%d.", what, rc), rc));
    return rc;
}

void SectionAdding::refresh() const
{
    if (views_)
        views_->refreshViews(true, 99);
}

void SectionAdding::reportAddFailure(StoreError rc, std::string_view name, std::string_view literal) const
{
    // A full project gets two messages: this one for the reason, then the general one naming the
    // file.
    if (rc == err::TooManyGroups)
        notifier().show(Severity::Warning, loadString(kProjectFull));
    notifier().show(Severity::Warning, withCause(storeMessage(literal, name, rc), rc));
}

std::string SectionAdding::withCause(std::string message, StoreError rc) const
{
    return message + store_.writeFailureSentence(rc);
}

void SectionAdding::prepareEngine(HDRUtils& engine, int layoutType, int& span, int& width) const
{
    const ProjectHeader& header = *store_.slot(slot_).header;
    HdrLayout layout = header.layout;
    // A project without a custom layout follows its header style. Types are compared as two
    // classes, 1 or 2, so a stored type 3 with style bits of 2 counts as equal and is left alone.
    if (!header.customLayout) {
        const int type = header.headerStyleBits() > 1 ? 2 : 1;
        if ((layout.layoutType > 1 ? 2 : 1) != type)
            layout.setLayoutType(type, false);
    }
    // Taken after the type is settled and handed back, because applyEngineLayout later writes
    // these project values into the section, whatever the engine has read since.
    span = layout.lineSpan();
    width = layout.width;
    engine.language = header.language != 0 ? 1 : 0;
    engine.reset();
    engine.classifyLayout(layout);
    engine.workLayout = layout;
    engine.layoutType = layoutType;
}

void SectionAdding::applyEngineLayout(codenum code, const HDRUtils& engine, int layoutType, int span, int width)
{
    HdrLayout layout = engine.workLayout;
    // The type is set before rows, width and items are filled in, so that those values have the
    // last word.
    if ((layout.layoutType > 1 ? 2 : 1) != (layoutType > 1 ? 2 : 1))
        layout.setLayoutType(layoutType, false);
    layout.rows = static_cast<std::uint8_t>(span);
    layout.width = static_cast<std::uint8_t>(width);
    // Type 2 has six items, the others five. The layout counts them from 1, the engine's array
    // from 0.
    const int cells = layoutType == 2 ? 6 : 5;
    for (int i = 1; i <= cells; ++i)
        layout.item(i) = engine.items[static_cast<std::size_t>(i - 1)];
    SectionRecord& record = store_.getSectionRecord(code);
    // An equal layout returns here, so the section is not marked changed for nothing.
    if (record.layout == layout)
        return;
    store_.trace(slot_, RixPIO::kTraceSection, "setSectionHeader");
    record.layout = layout;
    store_.markSectionChanged(code);
}

// Checks the path, hands a master of several sections over, reads the header, builds the entry,
// then stores it and saves it. With a buffer the file is not read and need not exist; its path
// still gives the name and extension and, if the file is there, the date.
StoreError SectionAdding::addSectionFile(const std::string& path, int hint, const std::string* buffer,
                                         const HdrTexts* texts, int layoutType)
{
    if (!store_.isSlotInUse(slot_))
        return err::BadSlot;
    const PathParts parts = splitPath(path);
    struct stat st {};
    const bool found = ::stat(path.c_str(), &st) == 0;
    if (!buffer && (!found || !S_ISREG(st.st_mode))) {
        // A missing file, a folder or a FIFO is reported, never read.
        const StoreError rc = found ? err::OpenFailed : err::FileMissingForRead;
        reportAddFailure(rc, path, kUnableToAddSection);
        return rc;
    }

    if (!buffer && isStructuredMasterName(parts.extension)) {
        std::string sgml, why;
        // A file that cannot be read here is not reported yet; it goes on to the header read
        // below, which has its own message. A master with one section or none also continues as an
        // ordinary file.
        if (readInputFile(path, sgml, kMaxMasterBytes, why)) {
            const std::vector<MasterUnit> units = masterSectionUnits(sgml);
            if (units.size() > 1)
                return addMasterSections(path, units);
        }
    }

    HDRUtils engine;
    int span = 0;
    int width = 0;
    prepareEngine(engine, layoutType, span, width);
    bool headerRead = false;
    if (!buffer) {
        headerRead = engine.readSectionFileHeader(path, hint == addhint::NewSectionTemplate, nullptr);
        // Must come after the read, which fills the engine's own texts. newSection uses this to
        // put the dialog's values in place of the template's.
        if (texts) {
            engine.texts = *texts;
            engine.textsGiven = true;
        }
        // A file of no known format is a section only when named as a master.
        if (!headerRead || (engine.format == sectionformat::Unknown && !isMasterExtension(parts.extension))) {
            notifier().show(Severity::Warning, storeMessage(kUnableToDecodeHeader, path, err::HeaderUnreadable));
            return err::HeaderUnreadable;
        }
    }

    const int language = store_.slot(slot_).header->language != 0 ? 1 : 0;
    // A converted document names its section in its page header or its first lines.
    std::string headingNumber, headingTitle;
    // The page header's values win, and the body's first lines only fill what is blank. The body
    // title is converted because the buffer is OEM text, while setHeading takes ANSI. The stored
    // heading is read but not cleared, so it has to be set anew for each converted document.
    if (buffer && hint == addhint::ConvertedDocument) {
        headingNumber = headingNumber_;
        headingTitle = headingTitle_;
        std::string bodyNumber, bodyTitle;
        if (headingOfText(*buffer, bodyNumber, bodyTitle)) {
            if (lineText(headingNumber).empty())
                headingNumber = bodyNumber;
            if (lineText(headingTitle).empty())
                headingTitle = codePages().oemToAnsiText(bodyTitle);
        }
    }
    SectionEntry entry = makeEntry(0, buffer ? 0 : engine.format, 3);
    // A buffer is judged by its file extension alone; a file on disk also counts as a master when
    // its header shows a structured format.
    if (isMasterExtension(parts.extension) ||
        (!buffer && (engine.format == sectionformat::Sgml || engine.format == sectionformat::Template)))
        entry.level = sectionattr::kLevelMaster;
    if (found)
        entry.date.setLocalTime(st.st_mtime);
    if (headerRead) {
        setNumber(entry, spacedSectionNumber(engine.sectionNumberText(), SpacedBy::Blank));
        copyToField(entry.approvalDate, fieldText(engine.texts.date));
        const auto& title = language == 1 ? engine.texts.sectionTitleFrench : engine.texts.sectionTitleEnglish;
        setTitle(entry, codePages().oemToAnsiText(fieldText(title)));
    }
    // Comes after the header values so that a heading found in a converted document takes
    // precedence.
    if (!lineText(headingNumber).empty())
        setNumber(entry, headingNumber);
    if (!lineText(headingTitle).empty())
        setTitle(entry, headingTitle);
    setLanguage(entry, language);
    // A section cut from a master lies in a temporary file whose name means nothing to the user,
    // so the name set by addMasterSections is used instead.
    copyToFullField(entry.name, entryName_.empty() ? parts.name : std::string_view(entryName_));

    codenum code = kNoSection;
    StoreError rc = err::Ok;
    if (buffer) {
        const CommandLock lock(slot_, cmd::AddWordMaster, CommandLockKind::Sections);
        rc = lock.status();
        if (rc == err::Ok)
            rc = store_.addSectionBuffer(slot_, entry, path, code, *buffer, entry.sourceType == 0, nullptr, 0);
        if (rc == err::Ok && hint == addhint::ConvertedDocument)
            applyEngineLayout(code, engine, layoutType, span, width);
    } else {
        const CommandLock lock(slot_, cmd::AddRixMaster, CommandLockKind::Sections);
        rc = lock.status();
        if (rc == err::Ok)
            rc = store_.addSection(slot_, entry, path, code);
        if (rc == err::Ok) {
            // With no hint, the format found in the header decides, so hints and formats have to
            // share one numbering: only the line format has its layout applied below.
            if (entry.level == sectionattr::kLevelSaved || hint == addhint::Unknown)
                hint = engine.format;
            if (hint == addhint::LineFormat)
                applyEngineLayout(code, engine, layoutType, span, width);
        }
    }
    // The lock's block has ended, so saving does not run under the add command.
    if (rc == err::Ok)
        rc = autoSaveSection(code, "the new master");
    if (rc == err::Ok) {
        reportSectionCount();
        return err::Ok;
    }
    reportAddFailure(rc, path, rc == err::HeaderUnreadable ? kUnableToDecodeHeader : kUnableToAddSection);
    return rc;
}

StoreError SectionAdding::addMasterSections(const std::string& path, const std::vector<MasterUnit>& units)
{
    // Names each section by its number, or by its ID when the header gave no number.
    std::string numbers;
    for (std::size_t i = 0; i < units.size() && i < kNumbersNamed; ++i)
        numbers += (i ? ", " : "") + (units[i].number.empty() ? units[i].id : units[i].number);
    if (units.size() > kNumbersNamed)
        numbers += ", ...";
    const std::string count = std::to_string(units.size());
    const std::string question =
        "'" + path + "' " +
        bilingual("holds ", "contient ") + count +
        bilingual(" sections (", " sections (") + numbers +
        bilingual("), and a section of a project is one section of a master.\n\nAdd each of them as a section of its own?",
                  "), et une section de projet est une seule section d'un devis directeur.\n\nAjouter chacune comme une section distincte ?");
    if (notifier().show(Severity::Question, question, Buttons::YesNo) != Answer::Yes) {
        statusSink().showText(bilingual("No section was added from ", "Aucune section n'a \u00e9t\u00e9 ajout\u00e9e de ") + path);
        return err::Cancelled;
    }
    // Remembered rather than simply switched off at the end, so that a caller's own batch stays in
    // force.
    const bool wasBatch = batch_;
    batch_ = true;
    int added = 0;
    StoreError rc = err::Ok;
    for (const MasterUnit& unit : units) {
        const std::string name = unit.id.empty() ? unit.number : unit.id;
        // A failure here ends the loop, but sections already added stay in the project.
        TempFile file = createTempFile(safeFileNameComponent(name, 16), ".sgm");
        if (file.path.empty()) {
            rc = err::NoTempName;
            reportAddFailure(rc, path, kUnableToAddSection);
            break;
        }
        // The descriptor is closed before the file is opened again by path, and a partly written
        // file is deleted rather than added.
        const bool written = writeAllToFd(file.fd, unit.sgml);
        ::close(file.fd);
        if (!written) {
            ::unlink(file.path.c_str());
            rc = err::WriteFailed;
            reportAddFailure(rc, file.path, kUnableToAddSection);
            break;
        }
        entryName_ = safeFileNameComponent(name, 40) + ".sgm";
        // The unknown hint lets each section's own format decide about the layout. entryName_ is
        // set for this call only; left in place, it would name the next file added.
        rc = addSectionFile(file.path, addhint::Unknown, nullptr, nullptr, 1);
        entryName_.clear();
        ::unlink(file.path.c_str());
        // Each failure has been shown; a full project takes no more.
        if (rc != err::Ok)
            break;
        ++added;
    }
    // Must come before reportSectionCount, which says nothing while batch_ is set.
    batch_ = wasBatch;
    // Shown after a failure too: if the third of five sections fails, it reports 2 and the error
    // is returned.
    statusSink().showText(formatMessage(loadString(kSectionsAddedString), {std::to_string(added)}));
    reportSectionCount();
    return rc;
}

StoreError SectionAdding::takeFileFormat(const HDRUtils& engine, const FormatLine& line)
{
    ProjectSlot& s = store_.slot(slot_);
    FormatSettings file = FormatSettings::makeDefault();
    // A format line that gives no settings is no error: the project keeps its own format and
    // header layout.
    if (!formatLineToSettings(file, line, s.pageWidth))
        return err::Ok;
    const CommandLock lock(slot_, cmd::TempProject, CommandLockKind::HeaderAndSections);
    if (!lock.granted())
        return lock.status();
    FormatSettings& own = s.header->format;
    // Handles one setting: when it differs, the new value is stored and then passed on under its
    // own mask. The assignment has to come first, because the propagation is told only the slot
    // and the mask, not the value. Equal settings leave the header unmarked.
    const auto take = [&](bool differs, std::uint8_t mask, auto&& assign) {
        if (!differs)
            return;
        store_.trace(slot_, RixPIO::kTraceLinked, "pushSectionSettings");
        assign();
        store_.propagateProjectSettings(slot_, mask);
        s.headerChanged = 1;
    };
    // Only the lowest flag bit comes from the file: own flags 0x06 with file flags 0x01 become
    // 0x07.
    take((own.flags & 0x01) != (file.flags & 0x01), 0x01,
         [&] { own.flags = static_cast<std::uint8_t>((own.flags & ~0x01) | (file.flags & 0x01)); });
    take((own.width & FormatSettings::kWidthMask) != (file.width & FormatSettings::kWidthMask), 0x08,
         [&] { own.width = static_cast<std::uint16_t>(file.width & FormatSettings::kWidthMask); });
    take(!own.sameTabBlock(file), 0x40, [&] { own.copyTabBlock(file); });
    // Compared in upper case, so names that differ only in case do not count as a change.
    take(toAnsiUpper(own.fontText()) != toAnsiUpper(file.fontText()), 0x10,
         [&] { own.setFontName(file.fontText()); });
    take(own.fontSize != file.fontSize, 0x20, [&] { own.fontSize = file.fontSize; });

    // Unlike the settings above, the header layout is set without a comparison. Rows and width are
    // those measured in the file, not the project's.
    HdrLayout layout = engine.workLayout;
    layout.changeLayoutType(engine.layoutType, 3);
    layout.rows = static_cast<std::uint8_t>(engine.headerLineCount);
    layout.width = static_cast<std::uint8_t>(engine.headerWidth);
    for (int i = 1; i <= engine.itemCount(); ++i)
        layout.item(i) = engine.items[static_cast<std::size_t>(i - 1)];
    store_.setProjectHdrLayout(slot_, layout);
    return err::Ok;
}

StoreError SectionAdding::openMasterSectionFile(const std::string& path, const std::string& saveTemplate)
{
    if (!store_.isSlotInUse(slot_))
        return err::BadSlot;
    saveTemplate_ = saveTemplate;
    FormatLine line = FormatLine::makeDefault();
    // Marked unusable beforehand, so that a read which finds no format line skips the format step
    // below.
    line.bytes[FormatLine::kUsableByte] = FormatLine::kUnusable;

    HDRUtils engine;
    int span = 0;
    int width = 0;
    prepareEngine(engine, 1, span, width);
    // The result is not tested here, because addSectionFile reads the header again and reports a
    // failure.
    engine.readSectionFileHeader(path, false, &line);
    notifier().show(Severity::Info,
                    "Section path '" + path + "' header-lines=" + std::to_string(engine.headerLineCount));
    if (line.usable()) {
        // Done before the section is added, since addSectionFile starts from the project's header
        // layout and should find the file's layout there.
        if (const StoreError rc = takeFileFormat(engine, line)) {
            notifier().show(Severity::Warning, commandRefusedText("take the file's format into the project"));
            return rc;
        }
        HdrLayout* projectLayout = nullptr;
        store_.getProjectHdrLayout(slot_, projectLayout);
        notifier().show(Severity::Info,
                        "Project header-lines=" + std::to_string(projectLayout ? projectLayout->lineSpan() : 0));
    }

    const StoreError rc = addSectionFile(path, addhint::LineFormat, nullptr, nullptr, 1);
    if (rc != err::Ok)
        return rc;
    refresh();
    // Adding the section counts as a change. Clearing the marks afterwards makes the newly opened
    // master start out unmodified; done any earlier, the add would set them again.
    if (document_)
        document_->setModified(false);
    store_.markProjectUnchanged(slot_);
    // addSectionFile does not hand back the code, so the section is looked up as the project's
    // first. For a master of several sections too, only that one is opened.
    const codenum first = store_.firstSection(slot_, true);
    if (editor_ && !isNoSection(first))
        editor_->editSection(first, kRunModeEditor, kBothLanguages);
    return rc;
}

StoreError SectionAdding::newSection(const std::string& templatePath)
{
    ExternalSectionSpec spec;
    spec.init();
    if (!dialogs_ || !dialogs_->runNewSection(spec))
        return err::Cancelled;
    if (spec.kind == 0)
        return err::NothingToStore;
    if (!store_.isSlotInUse(slot_))
        return err::BadSlot;
    HDRUtils engine;
    const int language = store_.slot(slot_).header->language != 0 ? 1 : 0;
    engine.language = language;
    engine.layoutType = 0;
    engine.reset();
    // A refused number is never written into the header.
    const std::string number = spec.numberInvalid ? std::string("000000") : spec.number;
    // The title goes in as OEM text because addSectionFile converts header titles from OEM to ANSI
    // when it fills the entry.
    engine.setHeaderTexts({}, codePages().ansiToOemText(spec.title), number, "1", spec.headerDate, nullptr, 0, 0,
                          language, 0);
    // The texts are passed by pointer, so engine has to live until the call returns. The hint also
    // tells the header read that this is the template.
    const StoreError rc = addSectionFile(templatePath, addhint::NewSectionTemplate, nullptr, &engine.texts, 1);
    if (rc == err::Ok)
        refresh();
    return rc;
}

} // namespace tamrin
