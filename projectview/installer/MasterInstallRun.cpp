/*
 * Installs the masters of one package slot: it sorts the package's sections into masters,
 * deletions and product entries, then writes or deletes files folder by folder and reports the
 * totals. The main pass goes by language, then by divisions and collections, then by number;
 * product entries are copied after it. The phases share the collected maps, the counters and one
 * cancel flag, which is looked at between files so that work already done is kept. Collecting must
 * come first, since it sets the progress total and the bit masks that steer the loops.
 */
#include "projectview/installer/MasterInstallRun.h"

#include "platform/AtomicFile.h"
#include "platform/PathParts.h"
#include "platform/PrivateTemp.h"
#include "platform/Process.h"
#include "platform/Services.h"
#include "projectview/installer/InstallProgress.h"
#include "projectview/installer/InstallerStrings.h"
#include "sectiontext/util/FileUtils.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionExportPath.h"
#include "store/undo/CommandLock.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {

namespace {

using namespace installer;

constexpr std::uint32_t kDivisionBits = 0x3FFFFFFEu;   // divisions 1-29
constexpr std::uint32_t kCollectionBits = 0x001FFFFEu; // collections 1-20
// The four product bits together: 0x08, 0x10, 0x20 and 0x40 for products 0 to 3.
constexpr std::uint8_t kProductBits = 0x78;
// 64 MiB, the most that is read into memory from the converter's result.
constexpr std::size_t kMaxConvertedBytes = 64u << 20;
constexpr CommandId kInstallCommand = 38;

// The number must stay below 32; callers pass divisions up to 29 and collections up to 20.
std::uint32_t bitOf(int number) { return 1u << number; }

void showError(const std::string& text) { notifier().show(Severity::Error, text); }

std::string errnoText(int error) { return std::to_string(error); }

// Deletes a regular file (never a folder or what a link names); true when one went.
bool deleteRegularFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0;
}

// A file the run made in the private folder, removed when it goes.
struct ScratchFile {
    // Only the path is needed, because the exporter and the converter open the file by name. The
    // descriptor is closed at once so that a long run does not use them up.
    explicit ScratchFile(const char* suffix) : file(createTempFile("PWP", suffix))
    {
        if (file.fd >= 0)
            ::close(file.fd);
    }
    ~ScratchFile()
    {
        if (!file.path.empty())
            ::unlink(file.path.c_str());
    }
    // A copy would remove the same path a second time, so copying is barred.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    TempFile file;
};

} // namespace

// The choice is taken by value because the run writes its own target kinds, number format and
// language into it. The store and the display are not owned and must outlive the run; the display
// may be null.
MasterInstallRun::MasterInstallRun(RixPIO& store, int packageSlot, InstallChoice choice, InstallProgress* progress)
    : store_(store), slot_(packageSlot), choice_(std::move(choice)), progress_(progress)
{
}

// Structured masters have a single tree under the English target, whatever language is being
// installed.
std::string MasterInstallRun::structuredFolder(int kind, int number) const
{
    const std::string_view name = kind == 0 ? divisionFolder(number, true) : collectionFolder(number, true);
    return choice_.english[Structured] + std::string(name) + "/";
}

// The target must already end in '/'. With "/m/Lum2010/", French and division 3 the result is
// "/m/Lum2010/F03/"; English collection 2 under "/m/Rix2010/" gives "/m/Rix2010/ESTR/".
std::string MasterInstallRun::productFolder(int product, int language, int kind, int number) const
{
    const std::string_view name = kind == 0 ? divisionFolder(number, false) : collectionFolder(number, false);
    const std::string& target = language == 1 ? choice_.french[product] : choice_.english[product];
    return target + (language == 1 ? "F" : "E") + std::string(name) + "/";
}

std::string MasterInstallRun::wordFolder(int language, int kind, int number) const
{
    return productFolder(Word, language, kind, number);
}

std::string MasterInstallRun::wordPerfectFolder(int language, int kind, int number) const
{
    return productFolder(WordPerfect, language, kind, number);
}

std::string MasterInstallRun::plusFolder(int language, int kind, int number) const
{
    return productFolder(Plus, language, kind, number);
}

// Key 03300 with ".rtf" gives "ES03300.rtf" in English and "FD03300.rtf" in French.
std::string MasterInstallRun::prefixedName(const std::string& key, int language, const char* extension) const
{
    return (language == 1 ? "FD" : "ES") + key + extension;
}

// Bit 0 of the set says whether the entry is tied to a language at all; without it the entry
// serves both. When it is set, bit 0 of the values means French if 1 and English if 0.
bool MasterInstallRun::languageFits(const SectionEntry& e, int language) const
{
    if (!(e.attributeSet & 0x01))
        return true;
    return (e.attributeValues & 0x01) == (language == 1 ? 1 : 0);
}

// Division 3 and collection 3 are the same bit in different words, so kind must select the word
// first.
bool MasterInstallRun::belongs(const Member& m, int kind, int number) const
{
    return ((kind == 0 ? m.divisions : m.collections) & bitOf(number)) != 0;
}

bool MasterInstallRun::pumpMessages()
{
    // The flag is only raised here, never lowered, so one cancel holds until the next run starts.
    if (progress_ && progress_->pump())
        cancelled_ = true;
    return cancelled_;
}

void MasterInstallRun::advance()
{
    if (progressStep_ <= 0)
        return;
    const int sum = counts_.written() + counts_.deleted;
    // Pumps only when the sum enters a new step. With a step of 10, going from 9 to 10 changes the
    // quotient from 0 to 1 and pumps; 11 to 19 do nothing. A step above zero is set only when
    // there is a display, so the early return also covers a null one.
    if (sum / progressStep_ == lastPumped_ / progressStep_)
        return;
    lastPumped_ = sum;
    pumpMessages();
    progress_->setValue(sum);
}

bool MasterInstallRun::makeFolder(const std::string& folder)
{
    if (createFolderPath(folder + "x"))
        return true;
    showError(installerString(inststr::FolderFailed, {folder}));
    return false;
}

// Gives a written file the section's own date. It has to follow the write, which would set the
// time anew; a section with no usable date leaves the time of writing.
void MasterInstallRun::stamp(const std::string& path, codenum code)
{
    std::time_t when = 0;
    if (stampTime(store_.getSectionRecord(code).entry.date, when))
        setFileTime(path, when);
}

// Walks the package once and sorts its entries. An entry can be both a master or deletion, filed
// by divisions and collections, and a product entry, copied as a whole.
void MasterInstallRun::collectEntries()
{
    SectAttrFilter filter;
    filter.addCriterion(1, 0, SectAttrCriterion::kAnyMask, true);
    for (std::uint32_t i = 0; i < filter.count; ++i)
        filter.criteria[i].followLinks = 1;
    for (codenum code = store_.findFirstSection(slot_, true, filter); !isNoSection(code);
         code = store_.findNextSection(code, true, filter)) {
        const SectionEntry& e = store_.getSectionRecord(code).entry;
        if (e.kind != 0 || !e.isMasterDerived() || e.level != 0 || e.requiredFlag == 0)
            continue;
        // Filed before the key is checked, so this list also holds deletions and entries with
        // refused keys; the later copying pass tests for both again.
        filtered_.push_back(code);
        const bool deletion = (e.attributeMask & kDeletionEntry) != 0;
        // One flag in word52 vouches for both words: without it the collections in word36 are
        // ignored too.
        const bool hasWords = (static_cast<std::uint32_t>(e.word52) & kDivisionWordPresent) != 0;
        Member m;
        m.code = code;
        m.divisions = hasWords ? static_cast<std::uint32_t>(e.word52) & kDivisionBits : 0;
        m.collections = hasWords ? static_cast<std::uint32_t>(e.word36) & kCollectionBits : 0;
        if (deletion || m.divisions || m.collections) {
            // The key becomes a file name, so it is checked before it enters a map. The maps hold
            // one entry per key, and a later entry with the same key replaces the earlier one.
            const std::string key = store_.sectionFileKey(code, true);
            if (!isSafeSectionKey(key)) {
                showError(installerText(insttext::BadKey, {key}));
                continue;
            }
            (deletion ? deletions_ : masters_)[key] = m;
            (deletion ? deletedDivisions_ : masterDivisions_) |= m.divisions;
            (deletion ? deletedCollections_ : masterCollections_) |= m.collections;
        }
        // Counting runs through the same function as the copying, so the product and language
        // rules behind the progress total cannot drift from those of the copy.
        if (!deletion && (e.flags47 & kProductBits))
            for (int language = 0; language < 2; ++language)
                if (languageFits(e, language))
                    installEntry(code, language, productFiles_, true);
    }
    // Indexes are given only once the map is complete. They run in key order and address the
    // per-master words that record finished structured files.
    std::size_t index = 0;
    for (auto& [key, m] : masters_)
        m.index = index++;
}

// Runs all phases in order and returns kCancelled or 0. Single files that fail are reported as
// they happen and do not change the result.
int MasterInstallRun::installMasters()
{
    counts_ = {};
    cancelled_ = false;
    lastPumped_ = 0;
    choice_.word.targetKind = 2;
    choice_.wordPerfect.targetKind = 3;
    choice_.plus.targetKind = 1;
    for (SectionExportOptions* o : {&choice_.word, &choice_.wordPerfect, &choice_.plus})
        o->numberFormat = choice_.numberFormat;
    // A missing converter costs only the WordPerfect files: a warning is shown and the other
    // products are still installed.
    converterReady_ = choice_.products[WordPerfect] && !choice_.converter.empty();
    if (choice_.products[WordPerfect] && !converterReady_)
        notifier().show(Severity::Warning, installerString(inststr::ConverterMissing, {choice_.converterExpectedAt}));

    if (progress_) {
        // A provisional scale for the time before the sections are counted; the real range and
        // step replace it below.
        progressStep_ = 10;
        progress_->setRange(100);
        progress_->setValue(0);
    }

    // The package's font serves its linked projects for this run only.
    std::vector<std::pair<int, FormatSettings>> kept;
    // Saves the header format of every other slot in use before the push below can change it. The
    // copies are put back once the files are written.
    for (int n = 1; n <= RixPIO::kSlots; ++n)
        if (n != slot_ && store_.isSlotInUse(n))
            kept.emplace_back(n, store_.slot(n).header->format);
    {
        // The lock is held only for the push and released at the end of this block, before any
        // file is written. If it is refused, the run goes on with the settings as they stand.
        const CommandLock lock(slot_, kInstallCommand, CommandLockKind::HeaderAndSections);
        if (lock.granted())
            (void)store_.pushSectionSettings(slot_); // fails only for a slot not in use
    }

    collectEntries();
    pumpMessages();
    int wordProcessors = 0;
    for (int p : {Word, WordPerfect, Plus})
        wordProcessors += choice_.products[static_cast<std::size_t>(p)] && (p != WordPerfect || converterReady_);
    const int masters = static_cast<int>(masters_.size());
    // An estimate, since a master is written once for each division and collection it belongs to
    // but counted once per product and language. With 30 masters, Structured, Word and Plus
    // checked and 4 product files it is 4 + 30 * 2 * 2 + 30 = 154.
    total_ = productFiles_ + masters * wordProcessors * 2 + (choice_.products[Structured] ? masters : 0);
    if (progress_ && (total_ > 0 || !deletions_.empty())) {
        progressStep_ = total_ < 50 ? 2 : 10;
        progress_->setRange(total_);
    }

    if ((!masters_.empty() || !deletions_.empty()) && !cancelled_) {
        doneDivisions_.assign(masters_.size(), 0);
        doneCollections_.assign(masters_.size(), 0);
        for (int language = 0; language < 2 && !cancelled_; ++language) {
            // The exporters read the language from their options, so all three sets must be
            // switched before the folders of that language are filled.
            for (SectionExportOptions* o : {&choice_.word, &choice_.wordPerfect, &choice_.plus})
                o->language = language;
            for (int kind = 0; kind < 2 && !cancelled_; ++kind) {
                const int last = kind == 0 ? kDivisions : kCollections;
                // The union over all masters, used to pass over numbers no master belongs to
                // without walking the map.
                const std::uint32_t installed = kind == 0 ? masterDivisions_ : masterCollections_;
                const std::uint32_t deleted = kind == 0 ? deletedDivisions_ : deletedCollections_;
                for (int number = 1; number <= last && !cancelled_; ++number) {
                    if (installed & bitOf(number))
                        installDivision(kind, number, language);
                    // Deletion follows installation in the same folder, so a structured file whose
                    // key is also a deletion entry ends up removed.
                    if ((deleted & bitOf(number)) && !cancelled_)
                        deleteDivisionFiles(kind, number, language);
                }
                // Short runs may never reach a progress step, so messages are also pumped here and
                // a cancel is noticed.
                pumpMessages();
            }
        }
    }

    // Product entries go to the root of a product's target, not to division folders. The list is
    // walked once per language, and an entry tied to no language is taken in both.
    if (productFiles_ > 0 && !cancelled_) {
        for (int language = 0; language < 2 && !cancelled_; ++language)
            for (codenum code : filtered_) {
                const SectionEntry& e = store_.getSectionRecord(code).entry;
                if (!(e.attributeMask & kDeletionEntry) && languageFits(e, language))
                    installEntry(code, language, counts_.entries, false);
                if (cancelled_)
                    break;
            }
    }

    if (progress_) {
        // The sum need not match the estimate, so the bar is set to its end by hand, after a
        // cancel as well.
        progress_->setValue(total_);
        progress_->finish();
    }
    // Runs after a cancel too, so the borrowed font does not stay behind in the linked projects.
    // The slot is tested again before its header is touched.
    for (const auto& [n, format] : kept)
        if (store_.isSlotInUse(n))
            store_.slot(n).header->format = format;
    showSummary();
    const std::string closing = cancelled_ ? installerString(inststr::Cancelled)
                                           : installerString(inststr::Complete) + "\n\n" +
                                                 installerString(inststr::CompleteNext);
    notifier().show(Severity::Info, closing);
    masters_.clear();
    deletions_.clear();
    filtered_.clear();
    return cancelled_ ? kCancelled : 0;
}

// Fills one folder number in one language for every checked product. A cancel takes effect between
// masters, so the master in hand is finished for all products first.
void MasterInstallRun::installDivision(int kind, int number, int language)
{
    for (const auto& [key, m] : masters_) {
        if (cancelled_)
            return;
        if (!belongs(m, kind, number))
            continue;
        if (choice_.products[Structured]) {
            // Both language passes come here but share one structured tree, so a bit per folder
            // number marks what has been handled. It is set before the write, so a failed file is
            // not tried again in the second pass.
            std::uint32_t& done = (kind == 0 ? doneDivisions_ : doneCollections_)[m.index];
            if (!(done & bitOf(number))) {
                done |= bitOf(number);
                const std::string folder = structuredFolder(kind, number);
                // Leaves the whole folder number, because the remaining masters would meet the
                // same failure and show the same message.
                if (!makeFolder(folder))
                    return;
                counts_.structured += writeStructured(m, key, folder);
            }
        }
        struct Step {
            int product;
            bool (MasterInstallRun::*write)(const Member&, const std::string&, const std::string&);
            int* counter;
        };
        // The order fixes only the sequence of writing. Each write returns true for one finished
        // file, which is added to its counter as 1.
        const Step steps[] = {{Word, &MasterInstallRun::writeWord, &counts_.word},
                              {WordPerfect, &MasterInstallRun::writeWordPerfect, &counts_.wordPerfect},
                              {Plus, &MasterInstallRun::writePlus, &counts_.plus}};
        for (const Step& s : steps) {
            if (!choice_.products[static_cast<std::size_t>(s.product)] || (s.product == WordPerfect && !converterReady_))
                continue;
            const std::string folder = productFolder(s.product, language, kind, number);
            if (!makeFolder(folder))
                return;
            *s.counter += (this->*s.write)(m, key, folder);
        }
        advance();
    }
}

bool MasterInstallRun::writeStructured(const Member& m, const std::string& key, const std::string& folder)
{
    std::string text;
    const SectionRecord& r = store_.getSectionRecord(m.code);
    if (const StoreError e = store_.readStoredText(m.code, RixPIO::kReadTextOnly, r.format, nullptr, &text, nullptr)) {
        showError(installerString(inststr::OpenFailed, {std::to_string(e), key}));
        return false;
    }
    const std::string path = folder + key + ".sgm";
    // The result is an error number, 0 on success, and is shown to the user as a plain number.
    if (const int e = writeFileAtomically(path, text)) {
        showError(installerString(inststr::WriteFailed, {errnoText(e), key}));
        return false;
    }
    stamp(path, m.code);
    return true;
}

bool MasterInstallRun::writeWord(const Member& m, const std::string& key, const std::string& folder)
{
    // The number item of the header is fitted to this section's number.
    HdrLayout layout = store_.getSectionRecord(m.code).layout;
    int numberFormat = choice_.word.numberFormat;
    // Works on a copy of the layout, so the fitted width serves this file alone and the section's
    // record is left as it was.
    store_.adjustNumberItemWidth(m.code, layout, numberFormat);
    return exportInto(m, key, folder, choice_.word, layout);
}

bool MasterInstallRun::writePlus(const Member& m, const std::string& key, const std::string& folder)
{
    return exportInto(m, key, folder, choice_.plus, store_.getSectionRecord(m.code).layout);
}

bool MasterInstallRun::exportInto(const Member& m, const std::string& key, const std::string& folder,
                                  SectionExportOptions options, const HdrLayout& layout)
{
    // The options are this call's own copy, so the pointer to the layout does not linger in the
    // shared choice. The layout itself must live until the export returns.
    options.headerLayout = &layout;
    // Goes in empty and comes back naming the written file, which is then stamped.
    std::string name;
    if (const StoreError e = store_.exportSection(m.code, name, folder, &options, true, 0, false, nullptr, true)) {
        showError(installerString(inststr::WriteFailed, {std::to_string(e), key}));
        return false;
    }
    stamp(name, m.code);
    return true;
}

// Exports to a line-format scratch file, has the converter turn that into a second scratch file,
// then copies the bytes into the target folder. A failure at any step shows one message naming the
// section and leaves the target folder untouched up to the final write.
bool MasterInstallRun::writeWordPerfect(const Member& m, const std::string& key, const std::string& folder)
{
    const auto fail = [&](const std::string& why) {
        showError(installerString(inststr::WriteFailed, {why, key}));
        return false;
    };
    // The converter reads a line-format file and writes the ".wpd"; both live
    // in the process's private folder and go after this section.
    const ScratchFile lineFile(".mas"), converted(".wpd");
    if (lineFile.file.path.empty() || converted.file.path.empty())
        return fail(errnoText(lineFile.file.path.empty() ? lineFile.file.error : converted.file.error));
    const std::string& mas = lineFile.file.path;
    const std::string base = namePart(mas);
    // The export is given the stem of the reserved scratch file and its folder, so that it writes
    // where the converter is told to read.
    std::string name(exportStem(base));
    SectionExportOptions options = choice_.wordPerfect;
    options.headerLayout = &store_.getSectionRecord(m.code).layout;
    if (const StoreError e = store_.exportSection(m.code, name, privateTempFolder(), &options, true, 0, false, nullptr, true))
        return fail(std::to_string(e));
    const int limitMs = choice_.converterLimitMs;
    const ProcessOutcome run = runProcess(choice_.converter, {"6", mas, converted.file.path}, limitMs);
    // How the process ended is checked before its exit status, which means something only for a
    // converter that ran to its end.
    if (run.state == ProcessOutcome::State::TimedOut)
        return fail(installerText(insttext::ConverterStopped, {std::to_string(limitMs / 1000)}));
    if (run.state == ProcessOutcome::State::NotStarted)
        return fail(installerText(insttext::ConverterNotStarted, {errnoText(run.error)}));
    if (!run.succeeded())
        return fail(installerText(insttext::ConverterFailed, {std::to_string(run.exitStatus)}));
    std::string bytes;
    // The scratch file exists before the converter starts, so its presence proves nothing; an
    // empty one counts as no result.
    if (readWholeFile(converted.file.path, bytes, kMaxConvertedBytes) != 0 || bytes.empty())
        return fail(installerText(insttext::ConverterNoFile));
    const std::string path = folder + prefixedName(key, choice_.wordPerfect.language, ".wpd");
    if (const int e = writeFileAtomically(path, bytes))
        return fail(errnoText(e));
    stamp(path, m.code);
    return true;
}

// Removes the files that deletion entries name, by rebuilding the paths an installation would have
// used. For key 03300, English, Word and division 3 that is "E03/ES03300.rtf" under the Word
// target.
void MasterInstallRun::deleteDivisionFiles(int kind, int number, int language)
{
    for (const auto& [key, m] : deletions_) {
        if (!belongs(m, kind, number))
            continue;
        std::vector<std::string> paths;
        // The structured path comes up in both language passes. The second finds no file, and as
        // only real removals count, the total is not doubled.
        if (choice_.products[Structured])
            paths.push_back(structuredFolder(kind, number) + key + ".sgm");
        // Indexed by product number, so the order must follow the Product values; the first place
        // is empty because structured names are built separately above.
        static constexpr const char* kExtensions[] = {"", ".rtf", ".wpd", ".mas"};
        for (int p : {Word, WordPerfect, Plus})
            if (choice_.products[static_cast<std::size_t>(p)])
                paths.push_back(productFolder(p, language, kind, number) + prefixedName(key, language, kExtensions[p]));
        for (const std::string& path : paths)
            counts_.deleted += deleteRegularFile(path);
    }
}

// Handles one entry for each checked product whose bit it carries. With countOnly set it raises
// the counter without touching the disk.
void MasterInstallRun::installEntry(codenum code, int language, int& counter, bool countOnly)
{
    const std::uint8_t bits = store_.getSectionRecord(code).entry.flags47;
    for (int p = 0; p < kProducts; ++p) {
        if (!choice_.products[static_cast<std::size_t>(p)] || !(bits & productBit(p)))
            continue;
        if (countOnly) {
            ++counter;
            continue;
        }
        const std::string& target = (p == Structured || language == 0) ? choice_.english[static_cast<std::size_t>(p)]
                                                                        : choice_.french[static_cast<std::size_t>(p)];
        // Only finished copies count; the failure message has already been shown by the callee.
        if (copyEntryFile(code, target) == err::Ok) {
            ++counter;
            advance();
        }
    }
}

// Copies one entry's file into the folder. The name is checked before the export, so a refused one
// never reaches the disk.
StoreError MasterInstallRun::copyEntryFile(codenum code, const std::string& folder)
{
    if (!makeFolder(folder))
        return kFolderNotMade;
    const SectionEntry& e = store_.getSectionRecord(code).entry;
    // A name from the package names a file of the target folder itself, nothing else.
    std::string key;
    bool safe;
    // An outside file is stored under its own base name, while other entries are named by their
    // section key, so each has its own test. A name that cannot be read is refused as well.
    if (e.sourceType == 5) {
        const StoreError read = store_.readSectionSourceName(code, key);
        safe = read == err::Ok && isPlainBaseName(key);
    } else {
        key = store_.sectionFileKey(code, true);
        safe = isSafeSectionKey(key);
    }
    if (!safe) {
        showError(installerText(insttext::BadKey, {key}));
        return err::NoName;
    }
    std::string name;
    if (const StoreError rc = store_.exportSection(code, name, folder, nullptr, true, 0, false, nullptr, true)) {
        showError(installerString(inststr::WriteFailed, {std::to_string(rc), key}));
        return rc;
    }
    stamp(name, code);
    return err::Ok;
}

// Shown after a cancelled run too, so the user learns what was kept.
void MasterInstallRun::showSummary() const
{
    if (counts_.written() == 0 && counts_.deleted == 0) {
        notifier().show(Severity::Warning, installerString(inststr::NothingWritten));
        return;
    }
    std::string text = installerString(inststr::FilesWritten);
    const std::pair<int, int> lines[] = {{inststr::StructuredFiles, counts_.structured},
                                         {inststr::WordFiles, counts_.word},
                                         {inststr::WordPerfectFiles, counts_.wordPerfect},
                                         {inststr::PlusFiles, counts_.plus},
                                         {inststr::OtherFiles, counts_.entries}};
    // The comma belongs to the line before it, so it is added only once another line follows. With
    // 3 structured and 2 Word files the two lines are joined by one comma and closed by the full
    // stop.
    const char* separator = "";
    for (const auto& [id, count] : lines) {
        if (count == 0)
            continue;
        text += std::string(separator) + "\n\t" + installerString(id, {std::to_string(count)});
        separator = ",";
    }
    text += ".";
    if (counts_.deleted)
        text += "\n" + installerString(inststr::FilesDeleted) + "\t" +
                installerString(inststr::OtherFiles, {std::to_string(counts_.deleted)}) + ".";
    notifier().show(Severity::Info, text);
}

} // namespace tamrin
