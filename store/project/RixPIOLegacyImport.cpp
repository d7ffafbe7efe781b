// Import of a legacy project: a list of 791-byte section records (".prj")
// and a resource file (".res") whose page-header description becomes the
// project's header layout. Each section's text is read from its own file,
// which is looked for only inside the list's folder.
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/tagreader/EntityPath.h"
#include "sectiontext/util/FileUtils.h"
#include "store/import/LegacyProjectRecord.h"
#include "store/import/LegacyResources.h"
#include "store/project/SectionEntryText.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace tamrin {
namespace {

// A list of more records than a project holds sections is not a project list.
constexpr std::size_t kMaxLegacyListBytes = std::size_t(64) * 64 * LegacyProjectRecord::kSize + 1;
constexpr std::size_t kMaxLegacyResourceBytes = std::size_t(1) << 20;

// A stored Windows folder taken inside the list's folder: the drive and the
// root stand for that folder, backslashes are separators.
std::string relativeLegacyPath(std::string_view folder, std::string_view name)
{
    std::string p(folder);
    if (p.size() >= 2 && p[1] == ':')
        p.erase(0, 2);
    std::size_t start = p.find_first_not_of("\\/");
    p.erase(0, start == std::string::npos ? p.size() : start);
    if (!p.empty() && p.back() != '\\' && p.back() != '/')
        p += '\\';
    return p + std::string(name);
}

// The section file of a record: at its own folder, else beside the list.
EntityFile findLegacySectionFile(const std::string& listFolder, const LegacyProjectRecord& r)
{
    EntityFile f;
    if (!r.folder.empty())
        f = readEntityFile(listFolder, relativeLegacyPath(r.folder, r.fileName));
    if (!f.ok)
        f = readEntityFile(listFolder, r.fileName);
    return f;
}

SectionEntry legacyEntry(const LegacyProjectRecord& r, bool numbered)
{
    SectionEntry entry;
    entry.kind = 0;
    entry.sourceType = 0;
    entry.level = sectionattr::kLevelImported;
    if (numbered) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%5.5u", static_cast<unsigned>(r.number));
        setShortNumber(entry, digits);
    }
    const std::string title = r.title.substr(0, entry.title.size());
    setTitle(entry, codePages().oemToAnsiText(title));
    copyToFullField(entry.name, legacyBaseName(r.fileName));
    const DosDateTime t = decodeDosDateTime(r.dosDate, r.dosTime);
    entry.date.set(t.year, t.month, t.day, t.hours, t.minutes, t.seconds);
    entry.legacyByte = r.legacyByte;
    return entry;
}

} // namespace

StoreError RixPIOCore::importOldResources(const std::string& resourcePath, HdrLayout* layout)
{
    std::uint64_t size = 0;
    if (fileExists(resourcePath, &size) && size > kMaxLegacyResourceBytes)
        return err::LegacyResourceBad;
    std::string data;
    if (const StoreError e = readFileIntoBuffer(resourcePath, data, kMaxLegacyResourceBytes))
        return e;
    std::vector<LegacyResourceEntry> table;
    if (!parseResourceFile(data, table))
        return err::LegacyResourceBad;
    for (const LegacyResourceEntry& e : table) {
        if (e.type != LegacyResourceEntry::kHeader || e.id != kLegacyHeaderId)
            continue;
        if (e.data.size() < kLegacyHeaderBytes)
            return err::LegacyResourceBad;
        std::array<std::uint16_t, 16> w{};
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(e.data[2 * i]) |
                                              static_cast<unsigned char>(e.data[2 * i + 1]) << 8);
        if (layout) {
            // Like a layout loaded from a project file, it must fit the header grid.
            *layout = layoutFromLegacyHeader(w);
            layout->clampToGrid();
        }
    }
    return err::Ok;
}

StoreError RixPIOCore::PRJProcess(int n, const std::string& listFolder, std::string_view records,
                                  const HdrLayout& layout)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    slot(n).headerChanged = 1;
    for (std::size_t at = 0; at < records.size(); at += LegacyProjectRecord::kSize) {
        if (records.size() - at < LegacyProjectRecord::kSize) {
            notifier().show(Severity::Warning, "PRJProcess: the last record of the project list is incomplete "
                                               "and was not read.");
            break;
        }
        const LegacyProjectRecord r = LegacyProjectRecord::decode(records.substr(at, LegacyProjectRecord::kSize));
        const bool stop = r.number > LegacyProjectRecord::kMaxNumber;
        SectionEntry entry = legacyEntry(r, !stop);
        if (!stop && r.title.size() > entry.title.size())
            warnString(251, {numberText(entry)});
        const std::string shownName = codePages().oemToAnsiText(r.fileName);
        const EntityFile file = findLegacySectionFile(listFolder, r);
        if (!file.ok && file.error == kEntityFileNotFound) {
            warnString(165, {shownName});
        } else if (!file.ok || file.content.empty()) {
            warnString(166, {shownName});
        } else {
            codenum code = kNoSection;
            if (addSection(n, entry, file.path, code) == err::Ok) {
                // The old list's date is the section's own; the file's time
                // may only say when it was copied.
                getSectionRecord(code).entry.date = entry.date;
                getSectionRecord(code).layout = layout;
                trace(n, kTraceSection, "PRJProcess");
            } else {
                // A record whose text could not be stored is not left behind.
                std::uint16_t replaced = 0;
                if (!isNoSection(code))
                    dropLastSection(n, false, replaced);
                warnString(166, {shownName});
            }
        }
        if (stop)
            return err::LegacyNumberTooLarge;
    }
    return err::Ok;
}

StoreError RixPIOCore::importOldProject(int n, const std::string& listPath)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    auto fail = [&](StoreError e) {
        releaseSlot(n);
        return e;
    };
    HdrLayout layout = HdrLayout::makeDefault();
    const std::filesystem::path list(listPath);
    std::filesystem::path resources = list;
    resources.replace_extension(".res");
    if (const StoreError e = importOldResources(resources.string(), &layout))
        return fail(e);

    struct stat st {};
    if (::stat(listPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return fail(err::FileMissingForRead);
    if (static_cast<std::uint64_t>(st.st_size) > kMaxLegacyListBytes)
        return fail(err::ReadFailed);
    std::string records;
    if (const StoreError e = readFileIntoBuffer(listPath, records, kMaxLegacyListBytes))
        return fail(e);
    if (records.size() < static_cast<std::size_t>(st.st_size))
        return fail(err::ShortRead);
    const std::string folder = list.has_parent_path() ? list.parent_path().string() : std::string(".");
    if (const StoreError e = PRJProcess(n, folder, records, layout))
        return fail(e);

    ProjectHeader& header = *slot(n).header;
    std::string name = list.stem().string();
    if (name.size() > 80)
        name.erase(0, name.size() - 80);
    copyToField(header.name, name);
    header.language = 0;
    setProjectHdrLayout(n, layout);
    return err::Ok;
}

} // namespace tamrin
