#pragma once
// File helpers every part of the program uses. Functions returning StoreError
// give 0 or a negative code (-40 missing, -48 open failed, -49 path not found,
// -53 read failed, -54 short read, -55 write failed, -59 no name / reserve too
// large); the others true or false. None throws.
#include "platform/FileLock.h"
#include "platform/StoreError.h"
#include "sectiontext/util/LineList.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// Open flags, with the values callers have always passed. The share part maps
// onto advisory locks: a writer (unless shareDenyNone) holds an exclusive lock,
// a reader asking to deny writers a shared one; shareDenyNone takes none.
using OpenFlags = unsigned;
namespace openflag {
inline constexpr OpenFlags modeRead = 0x0000;
inline constexpr OpenFlags modeWrite = 0x0001;
inline constexpr OpenFlags modeReadWrite = 0x0002;
inline constexpr OpenFlags shareExclusive = 0x0010;
inline constexpr OpenFlags shareDenyWrite = 0x0020;
inline constexpr OpenFlags shareDenyNone = 0x0040;
inline constexpr OpenFlags modeCreate = 0x1000;
inline constexpr OpenFlags modeNoTruncate = 0x2000;
inline constexpr OpenFlags typeBinary = 0x8000;
} // namespace openflag

// Whole files read into memory are capped; a larger one fails with -53.
inline constexpr std::uint64_t kMaxWholeFileBytes = std::uint64_t(1) << 30;
inline constexpr int kNoMarker = 255;
inline constexpr std::size_t kMaxJoinReserve = 1024;

bool fileExists(const std::string& path, std::uint64_t* size = nullptr);
// True when both paths name one existing file (same device and inode), so
// that links and other spellings of a path count as the same file.
bool sameFile(const std::string& a, const std::string& b);
// True when the folder part of path is an existing directory.
bool folderOfPathExists(const std::string& path);

// Opens path by flags (with the lock the share part asks for). 0, -40 (missing
// and no modeCreate), -49 (folder missing) or -48.
StoreError openWithFlags(LockedFile& file, const std::string& path, OpenFlags flags);

// Reads the file (or its first maximum bytes; 0 = all). buffer.size() is the
// length; buffer.c_str() is NUL-terminated after the data.
StoreError readFileIntoBuffer(const std::string& path, std::string& buffer, std::size_t maximum = 0,
                              OpenFlags flags = openflag::modeRead | openflag::shareDenyNone);
// The lines of a text file, without their line ends (LF or CR LF).
std::vector<std::string> splitTextLines(std::string_view text);
StoreError readFileIntoStringList(const std::string& path, std::vector<std::string>& lines,
                                  OpenFlags flags = openflag::modeRead | openflag::shareDenyNone);

// With modeCreate (and not modeNoTruncate) the file is replaced atomically: a
// new file beside it, flushed, renamed over it. Otherwise the existing file is
// written in place from its start (or, for string lists with modeNoTruncate,
// appended to).
StoreError writeBufferToFile(const std::string& path, std::string_view buffer, OpenFlags flags);
StoreError writeStringListToFile(const std::string& path, const std::vector<std::string>& lines, OpenFlags flags);
StoreError writeStringListsToFile(const std::string& path, const std::vector<std::vector<std::string>>& lists,
                                  int marker, OpenFlags flags);

// Appends every line and CR LF to out. With a marker byte (not kNoMarker), a
// line holding the RTF escape of that byte ("\'B8 " or "\'b8 " for 0xB8) is
// cut there: only the text before the escape and a line break are written,
// so a word broken across two lines reads as one in the word processor.
void writeStringListLines(std::string& out, const std::vector<std::string>& lines, int marker = kNoMarker);
void writeStringListLines(std::string& out, const LineList& lines, int marker = kNoMarker);
// One line of those, its marker given as rtfHexEscape makes it (empty: none).
void writeStringListLine(std::string& out, std::string_view line, std::string_view markerText);
std::string rtfHexEscape(int byte); // "\'%X "
// Where escape (as rtfHexEscape gives it) stands in line, its hex digits in
// either case; npos when nowhere.
std::size_t findRtfHexEscape(std::string_view line, std::string_view escape);

// buffer := length bytes of NUL reserve (length on entry, at most
// kMaxJoinReserve, else -59 and nothing changes) followed by the lines with no
// separator (or CR LF after each); length grows by the bytes joined.
StoreError joinStringList(std::string& buffer, std::size_t& length, const std::vector<std::string>& lines);
StoreError joinStringListWithCRLF(std::string& buffer, std::size_t& length, const std::vector<std::string>& lines);
StoreError joinStringListWithCRLF(std::string& buffer, std::size_t& length, const LineList& lines);

struct RetryPolicy {
    int attempts = 49;
    std::chrono::milliseconds delay{100};
};
// For closing and discarding edited sections, which must not fail on a short
// lock: waits one delay, then tries up to attempts times, a delay apart.
StoreError openFileWithRetries(LockedFile& file, const std::string& path, OpenFlags flags, RetryPolicy policy = {});

// A new, empty file in the process's private temporary folder, created
// exclusively (prefix "nmp" when empty); empty string when that fails.
std::string tempFileName(std::string_view prefix = {});
// The private temporary folder with a trailing '/'.
std::string tempFolder();

// Copies source over destination atomically and gives the copy the source's
// modification time.
bool copyFileKeepTime(const std::string& destination, const std::string& source);
bool removeFile(const std::string& path);
// False when another open holds the file for writing; otherwise removeFile.
bool removeFileIfUnlocked(const std::string& path);
// Never replaces an existing file at newPath.
bool renameFile(const std::string& oldPath, const std::string& newPath);
// Creates the folder of the file path with any missing parents.
bool createFolderPath(const std::string& pathOfFile);
// Access and modification time := time.
bool setFileTime(const std::string& path, std::time_t time);
// True when path's file name is NewSectn.sgm (any case) and its folder, with
// the trailing '/', is exactly folder.
bool isNewSectionTemplate(const std::string& path, const std::string& folder);

} // namespace tamrin
