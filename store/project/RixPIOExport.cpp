// Sections written out as files in a folder: RTF for Word, or the stored line
// format as ".mas"; sections that stand for an outside file go out under that
// file's own name. Every name and folder is reached inside the chosen folder.
#include "store/project/RixPIO.h"

#include "platform/FixedField.h"
#include "platform/PathParts.h"
#include "sectiontext/util/FileUtils.h"
#include "sectiontext/export/RtfSectionExport.h"
#include "store/project/ExportFolder.h"
#include "store/project/SectionEntryText.h"
#include "store/project/StructuredText.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tamrin {

namespace {

constexpr std::uint8_t kRemoveOnExport = 0x40;  // attribute mask: the file goes, nothing is written
constexpr std::uint8_t kStoredNameRules = 0x20; // attribute mask: removal names it by its stored name

bool isLineTextKind(int targetKind) { return targetKind == 1 || targetKind == 3 || targetKind == 4; }

// Puts the language in front of a section's key when prefixes are on: key "00100" becomes
// "FD00100" in French and "ES00100" otherwise. Without prefixes the key comes back as it is.
std::string prefixedKey(const std::string& key, bool prefixes, bool french)
{
    return prefixes ? (french ? "FD" : "ES") + key : key;
}

// The stored source name's folders (when the entry keeps them) and file name,
// the caller's name, when given, in place of the file name.
StoreError storedNamePath(std::string_view stored, std::string_view callerName, bool keepFolders,
                          SectionExportPath& where)
{
    // Folders and file name both come from the stored name first; the steps below then drop or
    // replace parts of that result.
    if (const StoreError e = splitStoredExportName(stored, where))
        return e;
    if (!keepFolders)
        where.folders.clear();
    // The extension is read from the stored file name before that name is overwritten, so a caller
    // can rename an outside file without changing its kind.
    if (!callerName.empty())
        where.file = std::string(callerName) + std::string(exportExtension(where.file));
    // Checked last, so it covers the caller's name as well as the stored one.
    return isPlainExportPart(where.file) ? err::Ok : err::NoName;
}

// A caller's whole output path, as its folder and file.
StoreError splitWholePath(const std::string& path, std::string& folder, SectionExportPath& where)
{
    folder = folderOf(path);
    where = {};
    where.file = namePart(path);
    return isPlainExportPart(where.file) ? err::Ok : err::NoName;
}

// Reads three numbers by turning the separator into spaces: "12:30:05" becomes "12 30 05" and
// gives 12, 30 and 5. Fewer than three numbers is a failure, and then some of the outputs may
// already have been set.
bool parseThree(std::string_view text, char separator, int& a, int& b, int& c)
{
    // sscanf needs a terminated string it can read to the end, which a string_view does not
    // promise, and the separators are changed in place.
    std::string s(text);
    std::replace(s.begin(), s.end(), separator, ' ');
    return std::sscanf(s.c_str(), "%d %d %d", &a, &b, &c) == 3;
}

} // namespace

StoreError RixPIOCore::exportSection(codenum code, std::string& name, const std::string& folder,
                                 SectionExportOptions* options, bool prefixes, int filter, bool uniqueNames,
                                 UsedExportNames* used, bool replace)
{
    // The set of used names goes on only when the caller wants unique names; a null set turns off
    // both the renaming and the giving back of names.
    return exportSectionFile(code, name, folder, options, prefixes, filter, uniqueNames ? used : nullptr, replace);
}

// Writes one section: settles the name, opens the section, converts its text if needed and hands
// the bytes to the target folder. On success name holds the full path of the file. With a batch,
// that is the path the file will have once the batch is committed.
StoreError RixPIOCore::exportSectionFile(codenum code, std::string& name, const std::string& folder,
                                     SectionExportOptions* options, bool prefixes, int filter,
                                     UsedExportNames* used, bool replace, ExportBatch* batch)
{
    if (!isSlotInUse(codeSlot(code)))
        return err::BadSlot;
    const SectionRecord& r = getSectionRecord(code);
    const bool outside = r.entry.sourceType == 5;
    const bool structured = r.entry.isMasterDerived();
    const int targetKind = options ? options->targetKind : 0;
    // RTF needs options, so the code below may use options freely once this is true. Outside files
    // are never converted to RTF, whatever the target kind.
    const bool rtf = options && !outside && !isLineTextKind(targetKind);
    const bool keepFolders = outside && (r.entry.flags47 & SectionEntry::kKeepsDrive);

    // Only a named, ordinary section whose options say the name is a path takes it as a whole
    // path. For a master-derived section the name passed in is ignored, and the file is named from
    // the key, unless the target kind is 3.
    const bool wholePath = options && options->nameIsNotPath == 0 && !structured && !outside && targetKind != 3 &&
                           !name.empty();
    std::string callerName;
    if (outside || targetKind == 3)
        callerName = std::string(exportFileNamePart(name));
    else if (wholePath)
        callerName = name;

    std::size_t prefix = 0;
    if (const StoreError e = ZopenSection(code, 0, false, 0, false, outside, &prefix, false))
        return e;
    OpenSection& open = openState(code);
    // From here on the section is open, so every failure must leave through this helper; a plain
    // return would leave it open.
    const auto fail = [&](StoreError e) {
        // Cleanup on a failure path: e is what the caller hears.
        (void)resetSection(code);
        return e;
    };

    const bool french = structured ? (options ? options->language != 0 : slot(codeSlot(code)).header->language == 1)
                                   : (r.format.flags & FormatSettings::kFrench) != 0;
    std::string folderPath = folder;
    SectionExportPath where;
    StoreError named = err::Ok;
    if (outside)
        named = storedNamePath(open.name.value_or(std::string()), callerName, keepFolders, where);
    else if (wholePath)
        named = splitWholePath(callerName, folderPath, where);
    else if (targetKind == 3 && !callerName.empty())
        where.file = callerName + ".mas";
    else
        where.file = prefixedKey(sectionFileKey(code, prefixes), prefixes, french) + (rtf ? ".rtf" : ".mas");
    // Names built from the section key are checked here too, since only the stored and whole-path
    // branches check their own.
    if (named == err::Ok && !isPlainExportPart(where.file))
        named = err::NoName;
    if (named)
        return fail(named);

    // A batch keeps its folder open from file to file.
    std::optional<ExportFolder> own;
    // Without a batch the folder lives in the optional above, which keeps the reference valid
    // until the function returns.
    ExportFolder& target = batch ? batch->folder(folderPath) : own.emplace(folderPath);
    if (!target.ok())
        return fail(err::PathNotFound);
    if (used)
        makeExportNameUnique(where, *used);
    // A failed export gives its name back. Otherwise a second try for the same section would find
    // its own name taken and be given a different one.
    const auto takeBack = [&] {
        if (used)
            used->erase(where.relative());
    };
    // Tested before any conversion, so a file that is already there costs little. The caller gets
    // its path in name, and err::FileMissing is the code exportAllSections answers by trying again
    // with replace set.
    if (!replace && target.exists(where)) {
        takeBack();
        name = target.fullPath(where);
        return fail(err::FileMissing);
    }

    if (structured) {
        // With options, their filter counts and the filter argument is ignored; a value outside 1
        // to 3 becomes 0, so 5 means 0. Without options the argument is passed on unchanged.
        const int useFilter = options ? (options->filter >= 1 && options->filter <= 3 ? options->filter : 0) : filter;
        const int numberFormat = options ? options->numberFormat : settingsNumberFormat();
        std::string converted;
        if (const StoreError e = convertSectionBufferToLineText(converted, *open.text, prefix, !rtf, numberFormat,
                                                                useFilter, french ? 1 : 0)) {
            takeBack();
            return fail(e);
        }
        // The length is taken before the move, because a moved-from string has no dependable size.
        open.length = static_cast<std::uint32_t>(converted.size());
        open.text = std::move(converted);
    }

    std::string bytes;
    if (rtf) {
        // A copy, because the layout and header texts set below can point at data that ends with
        // this call. Only the title is also written back to the caller's options.
        SectionExportOptions run = *options;
        if (!run.headerLayout)
            run.headerLayout = &r.layout;
        // The title and (for a formatted header) the texts of the section's own header.
        HdrTexts texts;
        if (parseHeaderTexts(french ? 1 : 0, *open.text, r.layout, structured ? 0 : r.entry.sourceType, texts)) {
            options->title = std::string(fieldText(french ? texts.sectionTitleFrench : texts.sectionTitleEnglish));
            run.title = options->title;
            if (run.headerFormat == 1)
                run.headerTexts = &texts;
        }
        if (!appendSectionRtfFileText(*open.text, run, bytes).ok) {
            takeBack();
            return fail(err::ConversionFailed);
        }
    } else {
        bytes = *open.text;
    }
    // The write can answer err::FileMissing as well, and then name gets the path just as in the
    // earlier test.
    if (const StoreError e = target.write(where, bytes, replace, keepFolders, batch)) {
        takeBack();
        if (e == err::FileMissing)
            name = target.fullPath(where);
        return fail(e);
    }
    name = target.fullPath(where);
    // Opened above, so closing it cannot fail.
    (void)resetSection(code);
    return err::Ok;
}

// Works out the name an export would have used, without opening the section, and removes that
// file. Once a name is settled, name holds the full path even if nothing is removed.
StoreError RixPIOCore::removeExportedSectionFile(codenum code, std::string& name, const std::string& folder,
                                             int language, int targetKind, bool prefixes)
{
    if (!isSlotInUse(codeSlot(code)))
        return err::BadSlot;
    const SectionRecord& r = getSectionRecord(code);
    const bool outside = r.entry.sourceType == 5;
    const std::string callerName(exportFileNamePart(name));
    SectionExportPath where;
    if (outside && (r.entry.attributeMask & kStoredNameRules)) {
        std::string stored;
        if (const StoreError e = readSectionSourceName(code, stored))
            return e;
        if (const StoreError e =
                storedNamePath(stored, callerName, (r.entry.flags47 & SectionEntry::kKeepsDrive) != 0, where))
            return e;
    } else {
        const bool french = (outside && targetKind == 4) ? language == 1 : (r.format.flags & FormatSettings::kFrench);
        if (!callerName.empty())
            where.file = callerName;
        else if (targetKind == 4)
            where.file = sectionFileKey(code, true);
        else
            where.file = prefixedKey(sectionFileKey(code, prefixes), prefixes, french);
        // Target kinds 2, 3 and 4 pick ".rtf", ".wpd" and ".sgm"; any other kind falls to index 0,
        // ".mas". The range test also keeps the index inside the table.
        static constexpr const char* kOutsideExtensions[] = {".mas", ".mas", ".rtf", ".wpd", ".sgm"};
        where.file += !outside ? ".mas" : kOutsideExtensions[targetKind >= 2 && targetKind <= 4 ? targetKind : 0];
        if (!isPlainExportPart(where.file))
            return err::NoName;
    }
    ExportFolder target(folder);
    name = target.fullPath(where);
    // A folder that cannot be reached counts as nothing to remove, which exportAllSections passes
    // over instead of stopping.
    if (!target.ok())
        return err::NothingToRemove;
    return target.remove(where);
}

namespace {

// Files of a batch are flushed together; a bound keeps the descriptors and
// the part files held at once few.
constexpr std::size_t kExportBatchFiles = 64;

} // namespace

// Walks every group and item of the slot, exporting or removing section by section, and stops at
// the first real failure. The counts cover only files already in place, so they hold even when an
// error is returned.
StoreError RixPIOCore::exportAllSections(int n, const std::string& folder, int& exported, int& removed, int& other,
                                     SectionExportOptions& options, int filter, bool overwrite)
{
    exported = removed = other = 0;
    if (!isSlotInUse(n))
        return err::BadSlot;
    UsedExportNames used;
    SectionTable& t = *slot(n).sections;
    // The written files wait in the batch; each counts (and an outside file
    // takes its date) once it is in place.
    ExportBatch batch;
    // Entry i belongs to file i of the batch: each successful export adds one here, in the same
    // order, and place() relies on that.
    struct Written {
        std::string name;
        bool outside;
        std::optional<DateStamp> date;
    };
    std::vector<Written> written;
    const auto place = [&] {
        std::size_t placed = 0;
        const StoreError rc = batch.commit(overwrite, placed);
        for (std::size_t i = 0; i < placed; ++i) {
            ++exported;
            if (written[i].outside)
                ++other;
            if (written[i].date)
                stampExportedFile(written[i].name, *written[i].date);
        }
        // Cleared even when the commit fails, so the next batch starts again at index 0.
        written.clear();
        return rc;
    };
    for (int g = 1; g <= t.groupCount; ++g) {
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(n, g, i);
            if (isSectionUnmarked(code))
                continue;
            const SectionRecord& r = getSectionRecord(code);
            if (r.entry.sourceType == 5 && (r.entry.attributeMask & kRemoveOnExport)) {
                // What was written before goes in place first, as if alone.
                if (const StoreError e = place())
                    return e;
                std::string name;
                const StoreError e = removeExportedSectionFile(code, name, folder, slot(n).header->language,
                                                               options.targetKind, true);
                if (e == err::Ok)
                    ++removed;
                else if (e != err::NothingToRemove)
                    return e;
                continue;
            }
            // The width is adjusted on a copy, which leaves the section's own record unchanged.
            HdrLayout layout = r.layout;
            if (r.entry.isMasterDerived()) {
                int numberFormat = options.numberFormat;
                adjustNumberItemWidth(code, layout, numberFormat);
            }
            options.headerLayout = &layout;
            std::string name;
            StoreError e = exportSectionFile(code, name, folder, &options, true, filter, &used, false, &batch);
            // With overwrite the new file is renamed over the old one: the old
            // stays whole until the new one is complete.
            if (e == err::FileMissing && overwrite) {
                // The first try left the existing file's full path in name; passed back in, it
                // would be taken as a caller's name.
                name.clear();
                e = exportSectionFile(code, name, folder, &options, true, filter, &used, true, &batch);
            }
            // The layout ends with this pass of the loop, so the pointer must not stay in the
            // caller's options.
            options.headerLayout = nullptr;
            if (e) {
                // The sections before this one are exported all the same; the
                // caller hears of this one's failure.
                (void)place();
                return e;
            }
            const bool outside = r.entry.sourceType == 5;
            written.push_back({name, outside, std::nullopt});
            if (outside && !r.entry.date.empty())
                written.back().date = r.entry.date;
            // With one file per section, 130 sections are committed as 64, 64 and a last 2 by the
            // call after the loops.
            if (batch.size() >= kExportBatchFiles)
                if (const StoreError placed = place())
                    return placed;
        }
    }
    return place();
}

// Gives a written file the section's own date. A date that cannot be read or turned into a time is
// passed over silently, and the file keeps the time it has.
void RixPIOCore::stampExportedFile(const std::string& path, const DateStamp& date)
{
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    if (!parseThree(date.dateText(), '/', year, month, day) || !parseThree(date.timeText(), ':', hours, minutes, seconds))
        return;
    std::tm when{};
    // tm counts years from 1900 and months from 0, so 2004/03/15 is stored as 104, 2 and 15.
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hours;
    when.tm_min = minutes;
    when.tm_sec = seconds;
    // A negative value lets mktime work out whether daylight saving time applied on that date.
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    if (t == static_cast<std::time_t>(-1))
        return;
    std::string folder;
    SectionExportPath where;
    if (splitWholePath(path, folder, where) == err::Ok) {
        ExportFolder target(folder);
        target.setTime(where, t);
    }
}

} // namespace tamrin
