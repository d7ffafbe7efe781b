/*
 * Reads and writes named values in INI files and holds the pointers through which the process
 * reaches its current profiles. A read normally compares the file's identity, size and time with
 * those in seen_ and parses it again when they differ. A write queues an Op in pending_ and
 * applies it to the document in memory; outside a batch it goes straight on to flush, which locks,
 * rereads, reapplies the queue and replaces the file. The current profiles start as null objects
 * and are switched by the setters or for the lifetime of a StandardProfiles.
 */
#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage1252.h"
#include "platform/DecimalText.h"
#include "platform/FileLock.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

const char* kProfileRelative = "/ORV/Quillon Professional.ini";

class NullProfile final : public Profile {
public:
    std::optional<std::string> readString(std::string_view, std::string_view) override { return std::nullopt; }
    bool writeString(std::string_view, std::string_view, std::string_view) override { return false; }
    bool deleteValue(std::string_view, std::string_view) override { return false; }
};

NullProfile nullUser;
NullProfile nullMachine;
// Never null: the setters turn nullptr into the null object, and StandardProfiles puts back
// pointers it took from here.
Profile* currentUser = &nullUser;
Profile* currentMachine = &nullMachine;

std::string homeConfig()
{
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] == '/' ? home : "") + "/.config";
}

} // namespace

std::optional<int> Profile::readInt(std::string_view section, std::string_view name)
{
    const auto text = readString(section, name);
    if (!text)
        return std::nullopt;
    std::string_view s = *text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // from_chars takes a minus sign but no plus. " +12px" reads as 12: the blank and the sign are
    // skipped and parsing stops at the p.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    // Text without digits and a number outside the range of int both give 0; only a missing value
    // gives nullopt.
    return ec == std::errc() ? value : 0;
}

bool Profile::writeInt(std::string_view section, std::string_view name, int value)
{
    return writeString(section, name, decimalText(value));
}

IniProfile::IniProfile(std::string path, bool readOnly) : path_(std::move(path)), readOnly_(readOnly) {}

bool IniProfile::refresh()
{
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        // A missing file is an empty profile, not a failure. Another errno is kept and makes flush
        // refuse to write.
        readError_ = errno == ENOENT ? 0 : errno;
        doc_.parse({});
        seen_ = {};
        return readError_ == 0;
    }
    const long long mtimeNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    // After a failed read the comparison does not count, so the next call tries again even when
    // the file looks unchanged.
    if (readError_ == 0 && st.st_dev == seen_.dev && st.st_ino == seen_.ino && st.st_size == seen_.size &&
        mtimeNs == seen_.mtimeNs)
        return true;
    std::string text;
    readError_ = readWholeFile(path_, text, IniDocument::kMaxBytes);
    if (readError_ == 0 && !doc_.parse(text))
        readError_ = EFBIG;
    if (readError_ != 0) {
        doc_.parse({});
        seen_ = {};
        return false;
    }
    seen_ = {st.st_dev, st.st_ino, st.st_size, mtimeNs};
    // Values written by this process but not yet flushed stay visible.
    for (const auto& op : pending_)
        apply(op);
    return true;
}

std::optional<std::string> IniProfile::readString(std::string_view section, std::string_view name)
{
    // With writes queued in a batch the document is left alone: while the file does not exist
    // refresh empties it, and the queued values would vanish from view.
    if (batchDepth_ == 0 || pending_.empty())
        refresh();
    const std::string* v = doc_.find(ansiToUtf8(section), ansiToUtf8(name));
    if (!v)
        return std::nullopt;
    return utf8ToAnsi(*v);
}

std::vector<std::string> IniProfile::valueNames(std::string_view section)
{
    if (batchDepth_ == 0 || pending_.empty())
        refresh();
    std::vector<std::string> names = doc_.names(ansiToUtf8(section));
    for (auto& n : names)
        n = utf8ToAnsi(n);
    return names;
}

bool IniProfile::apply(const Op& op)
{
    if (op.erase) {
        doc_.remove(op.section, op.name);
        return true;
    }
    return doc_.set(op.section, op.name, op.value);
}

bool IniProfile::writeString(std::string_view section, std::string_view name, std::string_view value)
{
    const std::string sectionText = ansiToUtf8(section), nameText = ansiToUtf8(name);
    if (readOnly_ || !IniDocument::validSectionName(sectionText) || !IniDocument::validValueName(nameText))
        return false;
    pending_.push_back({sectionText, nameText, ansiToUtf8(value), false});
    // The result is not looked at here: flush applies the operation again and counts a failure
    // then. Inside a batch, true means queued, not yet stored.
    apply(pending_.back());
    return batchDepth_ > 0 || flush();
}

bool IniProfile::deleteValue(std::string_view section, std::string_view name)
{
    if (readOnly_)
        return false;
    pending_.push_back({ansiToUtf8(section), ansiToUtf8(name), {}, true});
    apply(pending_.back());
    return batchDepth_ > 0 || flush();
}

bool IniProfile::endBatch()
{
    // An end without a begin leaves the depth at 0 and simply flushes.
    if (batchDepth_ > 0)
        --batchDepth_;
    return batchDepth_ > 0 || flush();
}

bool IniProfile::flush()
{
    if (pending_.empty())
        return true;
    std::vector<Op> ops;
    // Emptied before anything can fail, so a failed flush gives its changes up and the next write
    // does not carry them along.
    ops.swap(pending_);
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    LockedFile lock;
    // The lock sits on a separate file because replacing the profile puts a new inode at its path;
    // a lock on the old one would not hold off later writers.
    const int fd = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    int e = fd < 0 ? errno : 0;
    if (fd >= 0) {
        lock.adopt(fd);
        e = lockFile(fd, LockKind::Exclusive, true); // waits while another process writes
    }
    bool ok = e == 0 && lock.isOpen();
    if (ok)
        ok = refresh(); // someone else's newer values are kept
    // apply stands before ok so that it still runs after a failure; one failed operation keeps the
    // whole batch out of the file.
    if (ok)
        for (const auto& op : ops)
            ok = apply(op) && ok;
    if (ok)
        ok = writeFileAtomically(path_, doc_.serialize()) == 0;
    // Forces a full read, so that after a failed write the document drops the values that never
    // reached the file.
    seen_ = {};
    refresh();
    return ok;
}

std::string userProfilePath()
{
    // A value that is not an absolute path is treated as unset.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return (config && config[0] == '/' ? std::string(config) : homeConfig()) + kProfileRelative;
}

std::string machineProfilePath()
{
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    // "/a:/b" gives "/a". A relative first entry leads to /etc/xdg; later entries are not tried.
    std::string first = dirs ? std::string(dirs).substr(0, std::string(dirs).find(':')) : std::string();
    if (first.empty() || first[0] != '/')
        first = "/etc/xdg";
    return first + kProfileRelative;
}

Profile& userProfile() { return *currentUser; }
Profile& machineProfile() { return *currentMachine; }
void setUserProfile(Profile* p) { currentUser = p ? p : &nullUser; }
void setMachineProfile(Profile* p) { currentMachine = p ? p : &nullMachine; }

// The previous pointers are saved in the initialiser list, before the body installs the new ones.
// Nested objects must end in reverse order, or one would bring back a pointer to a profile already
// destroyed.
StandardProfiles::StandardProfiles()
    : user_(userProfilePath()), machine_(machineProfilePath(), true), previousUser_(currentUser),
      previousMachine_(currentMachine)
{
    setUserProfile(&user_);
    setMachineProfile(&machine_);
}

StandardProfiles::~StandardProfiles()
{
    currentUser = previousUser_;
    currentMachine = previousMachine_;
}

} // namespace tamrin
