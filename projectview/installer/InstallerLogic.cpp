/*
 * Holds the choices of an installation dialog (checked products, an English and a French target
 * folder for each, the issue year) and carries them out. The constructor derives the starting
 * folders from the open package; the dialog's calls then edit them, and accept() completes, checks
 * and runs them. Choosing another issue only changes year and folders at first: its package
 * replaces the one in slot_ when accept() calls switchIssue. Folders that differ from the default
 * are remembered per year after a successful run and win over the defaults next time.
 */
#include "projectview/installer/InstallerLogic.h"

#include "platform/PathParts.h"
#include "platform/Process.h"
#include "platform/Services.h"
#include "projectview/installer/InstallProgress.h"
#include "projectview/installer/InstallerStrings.h"
#include "sectiontext/util/FileUtils.h"
#include "store/project/RixPIO.h"
#include "store/settings/ProfileValues.h"
#include "store/settings/SYSIO.h"

#include <charconv>

namespace tamrin {

using namespace installer;

namespace {

constexpr const char* kConverterName = "RixWPcvt";

// Reads the leading digits only, so two labels that differ just in what follows the number count
// as the same year. A label without leading digits gives 0.
int yearNumber(std::string_view year)
{
    int n = 0;
    std::from_chars(year.data(), year.data() + year.size(), n);
    return n;
}

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

} // namespace

// The folder edits follow the product being shown, while the sheets and the number form follow the
// check marks whichever product is shown. Structured has no French version, here and throughout
// this class.
InstallerEnabling installerEnabling(int product, const std::array<bool, kProducts>& checked, bool converterInstalled)
{
    const auto on = [&](int p) { return checked[static_cast<std::size_t>(p)]; };
    InstallerEnabling e;
    e.productBox = product != WordPerfect || converterInstalled;
    e.wordSheets = on(Word);
    e.numberForm = on(Word) || on(WordPerfect) || on(Plus);
    const bool live = on(product) && e.productBox;
    e.english = live;
    e.french = live && product != Structured;
    return e;
}

// Walks the issues from the highest index down and lists at most ten, one for each year that has a
// file. For a package "Pkg.rix" and the year 2015 it tries "RixLum_2015_1.rix" first and
// "RixLum_2015.rix" only if that is absent. A run of issues with one year is looked up once, under
// its highest index.
std::vector<IssueFile> findIssueFiles(const std::string& packagePath)
{
    const std::string folder = folderPart(packagePath);
    const std::string name = namePart(packagePath);
    const std::size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::vector<IssueFile> files;
    std::string_view last;
    for (int index = kIssueCount - 1; index >= 0 && files.size() < 10; --index) {
        const std::string_view year = issueYear(index);
        if (year == last)
            continue;
        last = year;
        for (const char* suffix : {"_1", ""}) {
            const std::string path = folder + "RixLum_" + std::string(year) + suffix + extension;
            if (fileExists(path)) {
                files.push_back({std::string(year), index, path});
                break;
            }
        }
    }
    return files;
}

// issueYear_ is computed from issueIndex_ and packageYear_ from issueYear_. Members are
// initialised in the order the class declares them, so that order must match. The bases have to be
// filled before defaultTargetFolders builds on them.
InstallerLogic::InstallerLogic(RixPIO& store, SYSIO& settings, int packageSlot, const std::string& programFiles,
                               const std::string& programFolder)
    : store_(store), settings_(settings), slot_(packageSlot),
      issueIndex_(issueIndexOfWord(store.slot(packageSlot).header->word484)),
      issueYear_(installer::issueYear(issueIndex_)), packageYear_(issueYear_), defaultBase_(withSlash(programFiles))
{
    for (SectionExportOptions* o : {&word_, &wordPerfect_, &plus_}) {
        o->setDefaults();
        o->doubleSidedMargins = 1;
        o->numberFormat = 2;
    }
    basesEnglish_.fill(defaultBase_);
    basesFrench_.fill(defaultBase_);
    defaultTargetFolders();
    converterExpectedAt_ = withSlash(programFolder) + kConverterName;
    converter_ = findProgramIn({programFolder}, kConverterName);
    issueFiles_ = findIssueFiles(store.projectPath(packageSlot));
    for (std::size_t row = 0; row < issueFiles_.size(); ++row)
        if (yearNumber(issueFiles_[row].year) == yearNumber(issueYear_) && issueRow_ < 0)
            issueRow_ = static_cast<int>(row);
    // If the package's own year has no file in the list, the first row is selected but issueYear_
    // stays the package's, so switchIssue has nothing to do until the user picks a row.
    selectedRow_ = issueRow_ >= 0 ? issueRow_ : (issueFiles_.empty() ? -1 : 0);
    current_ = checked_[Structured] ? Structured : Word;
}

// Built on defaultBase_, not on a base the user browsed to, so rememberFolders sees a browsed
// folder as a departure from the default.
std::string InstallerLogic::defaultTarget(int product, bool french) const
{
    return defaultBase_ + defaultSubFolder(product, french, issueYear_);
}

// Overwrites the targets, including typed ones. A folder remembered for the year wins over the
// base, even over one the user browsed to.
void InstallerLogic::defaultTargetFolders()
{
    for (int p = 0; p < kProducts; ++p)
        for (bool french : {false, true}) {
            if (p == Structured && french)
                continue;
            const std::string& base = (french ? basesFrench_ : basesEnglish_)[static_cast<std::size_t>(p)];
            std::string value;
            targetRef(p, french) = getInstallationFolderValue(issueYear_, folderValueName(p, french), value)
                                       ? value
                                       : base + defaultSubFolder(p, french, issueYear_);
        }
}

std::string& InstallerLogic::targetRef(int product, bool french)
{
    return (french ? targetsFrench_ : targetsEnglish_)[static_cast<std::size_t>(product)];
}

const std::string& InstallerLogic::target(int product, bool french) const
{
    return (french ? targetsFrench_ : targetsEnglish_)[static_cast<std::size_t>(product)];
}

const std::string& InstallerLogic::base(int product, bool french) const
{
    return (french ? basesFrench_ : basesEnglish_)[static_cast<std::size_t>(product)];
}

// Picking a row of the current year returns before the folders are reset, so typed folders
// survive. A new year replaces them.
void InstallerLogic::selectIssue(int row)
{
    if (row < 0 || row >= static_cast<int>(issueFiles_.size()))
        return;
    selectedRow_ = row;
    const std::string_view year = installer::issueYear(issueFiles_[static_cast<std::size_t>(row)].index);
    if (yearNumber(year) == yearNumber(issueYear_))
        return;
    issueYear_ = std::string(year);
    issueIndex_ = issueFiles_[static_cast<std::size_t>(row)].index;
    defaultTargetFolders();
}

// Returns the state really set, which is false for a product whose converter is absent even when
// the caller passed true.
bool InstallerLogic::setChecked(int product, bool on)
{
    if (product == WordPerfect && !converterInstalled())
        on = false;
    checked_[static_cast<std::size_t>(product)] = on;
    if (on)
        showProduct(product);
    return on;
}

void InstallerLogic::showProduct(int product)
{
    completePending();
    current_ = product;
}

// The text is kept exactly as typed and the product noted as pending; the closing slash is added
// later by completePending, so that it does not interfere with typing.
void InstallerLogic::editFolder(bool french, const std::string& text)
{
    if (french && current_ == Structured)
        return;
    std::string& target = targetRef(current_, french);
    if (target == text)
        return;
    target = text;
    (french ? pendingFrench_ : pendingEnglish_) = current_;
}

void InstallerLogic::completePending()
{
    for (bool french : {false, true}) {
        int& pending = french ? pendingFrench_ : pendingEnglish_;
        if (pending < 0)
            continue;
        std::string& target = targetRef(pending, french);
        if (!target.empty() && target.back() != '/')
            target.push_back('/');
        pending = -1;
    }
}

void InstallerLogic::browseChosen(bool french, const std::string& folder)
{
    if (folder.empty() || (french && current_ == Structured))
        return;
    const std::string chosen = withSlash(folder);
    (french ? basesFrench_ : basesEnglish_)[static_cast<std::size_t>(current_)] = chosen;
    targetRef(current_, french) = chosen + defaultSubFolder(current_, french, issueYear_);
}

std::string InstallerLogic::refusal() const
{
    bool any = false;
    for (int p = 0; p < kProducts; ++p) {
        if (!checked(p))
            continue;
        any = true;
        for (bool french : {false, true}) {
            if (french && p == Structured)
                continue;
            const std::string& t = target(p, french);
            // An empty edit would install into the root folder, a relative one wherever the program runs.
            if (t.empty() || t[0] != '/' || t == "/")
                return installerText(insttext::TargetRefused, {t});
        }
    }
    return any ? std::string() : installerString(inststr::NoProduct);
}

// Returns an empty text on success or when no switch is needed. The new package is opened, loaded
// and checked before the old one is discarded, so slot_ refers to an open project on every path.
// Setting packageYear_ makes a second call do nothing.
std::string InstallerLogic::switchIssue()
{
    if (yearNumber(issueYear_) == yearNumber(packageYear_) || selectedRow_ < 0)
        return {};
    const std::string& path = issueFiles_[static_cast<std::size_t>(selectedRow_)].path;
    int fresh = 0;
    const StoreError opened = store_.openProject(path, ProjectSlot::kReadOnly, fresh);
    if (opened != err::Ok && opened != err::ReadOnly)
        return installerText(insttext::SwitchOpenFailed, {path, std::to_string(opened)});
    const StoreError loaded = store_.loadProject(fresh);
    if (loaded != err::Ok || store_.slot(fresh).header->kind != ProjectHeader::kInstallerPackage) {
        (void)store_.discardProject(fresh); // the new package is refused; the old one stays
        return installerText(insttext::SwitchLoadFailed, {path});
    }
    store_.openLinkedProjects(fresh);
    (void)store_.closeLinkedProjects(slot_); // read-only projects: nothing of theirs is written
    (void)store_.discardProject(slot_);
    slot_ = fresh;
    packageYear_ = issueYear_;
    return {};
}

InstallChoice InstallerLogic::runChoice() const
{
    InstallChoice c;
    c.products = checked_;
    c.products[WordPerfect] = checked_[WordPerfect] && converterInstalled();
    c.english = targetsEnglish_;
    c.french = targetsFrench_;
    c.word = word_;
    // Runs on the copy and comes before the two assignments below, which are meant to hold over
    // what the settings supply. word_ itself stays unchanged.
    c.word.fromSettings(settings_.settings);
    c.word.rtfValue1 = settings_.settings.DefaultWordExportAutoNumberParagraphs;
    // The font chosen for the Word files holds over the settings read at the start.
    if (sectionFont_)
        c.word.fontSource = 2;
    c.wordPerfect = wordPerfect_;
    c.plus = plus_;
    c.numberFormat = headerNumberFormat + 1;
    c.converter = converter_;
    c.converterExpectedAt = converterExpectedAt_;
    return c;
}

int InstallerLogic::install(InstallProgress* progress)
{
    MasterInstallRun run(store_, slot_, runChoice(), progress);
    return run.installMasters();
}

// Reads through slot_, so it has to be called again after switchIssue, which discards the project
// an earlier reference belongs to.
const FormatSettings& InstallerLogic::packageFormat() const { return store_.slot(slot_).header->format; }

// Folders are completed before they are checked, and checked before switchIssue replaces the open
// package. False means refused before the run; a run that itself fails still returns true, but its
// folders are not remembered.
bool InstallerLogic::accept(const std::function<std::unique_ptr<InstallProgress>()>& makeProgress)
{
    completePending();
    std::string message = refusal();
    if (message.empty())
        message = switchIssue();
    if (!message.empty()) {
        notifier().show(Severity::Warning, message);
        return false;
    }
    const std::unique_ptr<InstallProgress> progress = makeProgress ? makeProgress() : nullptr;
    if (install(progress.get()) == 0)
        rememberFolders();
    return true;
}

// A target equal to the default removes the stored value, because defaultTargetFolders prefers
// stored values and would otherwise bring the old folder back.
void InstallerLogic::rememberFolders() const
{
    for (int p = 0; p < kProducts; ++p) {
        if (!checked(p))
            continue;
        for (bool french : {false, true}) {
            if (french && p == Structured)
                continue;
            const std::string& t = target(p, french);
            const char* name = folderValueName(p, french);
            if (t != defaultTarget(p, french)) {
                setInstallationFolderValue(issueYear_, name, t);
            } else {
                std::string stored;
                if (getInstallationFolderValue(issueYear_, name, stored))
                    deleteInstallationFolderValue(issueYear_, name);
            }
        }
    }
}

} // namespace tamrin
