/*
 * Translates between the dialogs' records and the bit fields and texts of a stored SectionEntry.
 * applySpecToEntry and specFromEntry are counterparts, so a change to the bits one writes must be
 * matched in the other. An attribute takes two bits: attributeSet tells whether it is defined and
 * attributeValues holds its value. The outside file's path is not written here; specFromEntry
 * receives it from its caller. Both apply functions compare the entry with a copy taken at the
 * start to report whether anything changed.
 */
#include "projectview/adding/ExternalEntry.h"

#include "master/layout/SectionNumbers.h"
#include "platform/FixedField.h"
#include "projectview/adding/EntryValidators.h"
#include "sectiontext/util/AsciiDigit.h"
#include "store/file/EntryAttributes.h"
#include "store/project/SectionEntryText.h"
#include "store/import/WordImportMeta.h"

#include <sys/stat.h>

namespace tamrin {

namespace {

constexpr std::uint8_t kLanguageBit = sectionattr::kAttrFrench;
constexpr std::uint8_t kFileBit = sectionattr::kAttrWithFile;
constexpr std::uint8_t kRoleBit = sectionattr::kAttrFileRole;
constexpr std::uint8_t kRelativePath = 0x01;
// Complement of 0x78, the four file option bits. Masking with it before the new options are added
// drops the old ones and keeps the rest, including the relative-path bit: 0x89 with option 0x10
// becomes 0x81, then 0x91.
constexpr std::uint8_t kKeptBits47 = 0x87;

void setBit(std::uint8_t& byte, std::uint8_t mask, bool on)
{
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

void clearNumber(SectionEntry& e)
{
    e.number.fill(0);
    e.byte63 = 0;
}

void clearTexts(SectionEntry& e)
{
    e.legacyByte = 0;
    clearNumber(e);
    e.approvalDate.fill(0);
    e.title.fill(0);
    e.languageBits = 0;
}

// The number as the entry stores it: its display form, with the second
// sub-number that setShortNumber leaves to the caller.
void storeNumber(SectionEntry& e, const ExternalSectionSpec& spec)
{
    std::string display;
    if (spec.numberInvalid)
        display = spacedSectionNumber("000000", SpacedBy::Blank);
    else if (spec.number.size() == 5)
        display = spec.number;
    else
        display = spacedSectionNumber(spec.number, SpacedBy::Blank);
    // Both suffixes are reset first, so a sub-number from an earlier number cannot survive when
    // the new one has none.
    e.numberSuffix1 = 0;
    e.numberSuffix2 = 0;
    if (setShortNumber(e, display) && display.size() >= 14 && isDigit(display[12]) && isDigit(display[13]))
        e.numberSuffix2 = static_cast<std::uint8_t>(0x80 + (display[12] - '0') * 10 + (display[13] - '0'));
}

} // namespace

SectionEntry makeEntry(int kind, int sourceType, int level)
{
    SectionEntry e;
    e.kind = kind;
    e.sourceType = sourceType;
    e.level = level;
    return e;
}

// The four flag bytes are edited in local copies and written back together at the end, while
// number, date, title and pages go straight into the entry.
int applySpecToEntry(SectionEntry& entry, const ExternalSectionSpec& spec)
{
    const SectionEntry before = entry;
    std::uint8_t flags = entry.attributeMask;
    std::uint8_t byte47 = entry.flags47;
    std::uint8_t set = entry.attributeSet;
    std::uint8_t values = entry.attributeValues;
    setBit(flags, sectionattr::kExtCountPages, spec.countPages != 0);
    if (spec.readFileHeader) {
        set |= kFileBit;
        values |= kFileBit;
        byte47 = static_cast<std::uint8_t>((byte47 & kKeptBits47) | spec.fileOptions);
        flags |= sectionattr::kExtReadFileHeader;
    } else {
        setBit(flags, sectionattr::kExtReadFileHeader, false);
    }
    if (spec.kind == 1 || spec.kind == 2) {
        flags |= sectionattr::kExtNumberAndTitle;
        entry.legacyByte = spec.pages;
        // Three states in two bits: no language leaves the attribute undefined, 'E' defines it
        // with the value off, and 'F' defines it with the value on.
        setBit(set, kLanguageBit, spec.language != 0);
        setBit(values, kLanguageBit, spec.language == 'F');
        storeNumber(entry, spec);
        copyToField(entry.approvalDate, spec.headerDate);
        setTitle(entry, spec.title);
    } else {
        setBit(flags, sectionattr::kExtNumberAndTitle, false);
        clearTexts(entry);
    }
    // This runs after the readFileHeader step and can override it: role 3 turns the file value off
    // again. Role 1 is stored as file on and role off, role 2 as both on, role 3 as file off and
    // role on.
    if (spec.kind == 2 || spec.kind == 3) {
        flags |= sectionattr::kExtOutsideFile;
        set |= kFileBit | kRoleBit;
        if (spec.fileRole == 1 || spec.fileRole == 2) {
            values |= kFileBit;
            setBit(byte47, kRelativePath, spec.pathKind == 2);
            byte47 = static_cast<std::uint8_t>((byte47 & kKeptBits47) | spec.fileOptions);
        } else if (spec.fileRole == 3) {
            setBit(values, kFileBit, false);
        }
        setBit(values, kRoleBit, spec.fileRole == 2 || spec.fileRole == 3);
    } else {
        setBit(flags, sectionattr::kExtOutsideFile, false);
    }
    entry.attributeMask = flags;
    entry.flags47 = byte47;
    entry.attributeSet = set;
    entry.attributeValues = values;
    return entry == before ? 0 : 1;
}

// Starts from the defaults so that fields with no counterpart in the entry, such as listFile, hold
// known values. The header date is then replaced by the stored one, even if that is empty.
void specFromEntry(ExternalSectionSpec& spec, const SectionEntry& entry, const std::string& storedPath)
{
    spec.init();
    const std::uint8_t flags = entry.attributeMask;
    const bool numbered = flags & sectionattr::kExtNumberAndTitle;
    const bool withFile = flags & sectionattr::kExtOutsideFile;
    // Inverse of the two flags applySpecToEntry sets by kind: number and title alone is 1, both
    // are 2, outside file alone is 3, neither is 0.
    spec.kind = numbered ? (withFile ? 2 : 1) : (withFile ? 3 : 0);
    const bool subNumber = (entry.numberSuffix1 & 0x80) || (entry.numberSuffix2 & 0x80);
    // The plain number field does not carry the sub-numbers, so when either suffix is present the
    // full number text is used, with its blanks and stops removed.
    spec.number = subNumber ? stripBlanksAndStops(numberText(entry)) : std::string(fieldText(entry.number));
    spec.title = std::string(title(entry));
    spec.headerDate = std::string(fieldText(entry.approvalDate));
    spec.pages = entry.legacyByte;
    spec.language = 0;
    if (entry.attributeSet & kLanguageBit)
        spec.language = (entry.attributeValues & kLanguageBit) ? 'F' : 'E';
    spec.countPages = (flags & sectionattr::kExtCountPages) ? 1 : 0;
    spec.readFileHeader = (flags & sectionattr::kExtReadFileHeader) ? 1 : 0;
    if (spec.kind == 2 || spec.kind == 3)
        spec.relativePath = storedPath;
    // A value bit counts only if its attribute is also defined; a value left under an undefined
    // attribute is ignored.
    const auto both = [&](std::uint8_t bit) { return (entry.attributeSet & bit) && (entry.attributeValues & bit); };
    if (both(kFileBit)) {
        spec.fileRole = both(kRoleBit) ? 2 : 1;
        spec.pathKind = (entry.flags47 & kRelativePath) ? 2 : 1;
        spec.fileOptions = static_cast<std::uint8_t>(entry.flags47 & 0x78);
    } else {
        spec.fileRole = both(kRoleBit) ? 3 : 0;
    }
}

// The number-and-title flag is set for each kind, so it is the outside-file flag that tells a bare
// link (kind 2) from one with title and issue. The issue is kept in the approval date field, and
// linkOption shares the count-pages bit.
int applyLinkToEntry(SectionEntry& entry, const ProjectLinkSpec& link)
{
    const SectionEntry before = entry;
    setBit(entry.attributeMask, sectionattr::kExtCountPages, link.linkOption != 0);
    entry.attributeMask |= sectionattr::kExtNumberAndTitle;
    if (link.kind == 1) {
        // The link dialog never sets a language.
        setBit(entry.attributeSet, kLanguageBit, link.language != 0);
        setBit(entry.attributeValues, kLanguageBit, link.language == 'F');
        entry.legacyByte = 0;
        clearNumber(entry);
        copyToField(entry.approvalDate, link.issue);
        setTitle(entry, link.title);
    } else if (link.kind == 2) {
        clearTexts(entry);
    }
    setBit(entry.flags47, kRelativePath, link.pathKind == 2);
    setBit(entry.attributeMask, sectionattr::kExtOutsideFile, link.kind == 2);
    return entry == before ? 0 : 1;
}

void setFileNameField(SectionEntry& entry, std::string_view path)
{
    const PathParts parts = splitPath(path);
    copyToFullField(entry.name, parts.name);
}

bool setDateStampFromFile(SectionEntry& entry, const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    // The answer of setLocalTime is passed on, so a successful stat alone does not mean true.
    return entry.date.setLocalTime(st.st_mtime);
}

} // namespace tamrin
