// Reading and storing a section's text record: the text handed out with its
// format line in front, and a new text appended as the section's record.
#include "store/project/RixPIO.h"

#include "platform/InputFile.h"
#include "sectiontext/util/FileUtils.h"
#include "store/file/SectionRecords.h"

#include <cerrno>
#include <ctime>
#include <sys/stat.h>

namespace tamrin {

namespace {

void stampFromFileTime(DateStamp& stamp, const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        stamp.setLocalTime(st.st_mtime);
}

} // namespace

StoreError RixPIOCore::readSectionTextRecord(int n, std::uint64_t offset, SectionTextRecord& head, std::string* name,
                                         std::string* text, const FormatSettings* format)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    std::string body;
    if (const StoreError e = readTextRecord(n, offset, head, name, text ? &body : nullptr))
        return e;
    if (!text)
        return err::Ok;
    // The format line is not stored with the text: it is rebuilt in front,
    // from the caller's settings when given, else from the record's head.
    if (format)
        settingsToFormatLine(head.formatLine, *format);
    *text = writeFormatLine(head.formatLine);
    text->append(body);
    return err::Ok;
}

StoreError RixPIOCore::writeSectionText(codenum code, std::string_view sourcePath, std::string_view text,
                                    std::string_view nameOverride, bool clean, const FormatSettings* format,
                                    int characterMode)
{
    const int n = codeSlot(code);
    if (!isSlotInUse(n))
        return err::BadSlot;
    if (slot(n).openMode == ProjectSlot::kReadOnly)
        return err::ReadOnly;
    std::string cleaned;
    if (clean && !text.empty()) {
        copySectionRecords(cleaned, text);
        if (cleaned != text)
            text = cleaned;
    }
    SectionRecord& record = getSectionRecord(code);
    std::string oem;
    if (characterMode != 0) {
        // A text written in the ANSI character set is stored in OEM.
        if (characterMode == 2) {
            record.entry.attributeSet &= 0x7F;
            record.entry.attributeValues &= 0x7F;
        }
        int changed = 0;
        if (convertLineTextCodePage(oem, changed, text, true) > 0)
            text = oem;
    }
    FormatSettings decoded = record.format;
    std::uint32_t at = 0;
    const std::string_view name = nameOverride.empty() ? sourcePath : nameOverride;
    if (const StoreError e = appendSectionTextRecord(n, name, text, &decoded, &at))
        return e;
    mergeFormatSettings(record.format, format, decoded);
    if (!sourcePath.empty())
        stampFromFileTime(record.entry.date, std::string(sourcePath));
    record.textOffset = at - slot(n).sections->offset(codeGroup(code));
    markSectionChanged(code);
    return err::Ok;
}

StoreError RixPIOCore::storeFileAsSectionText(codenum code, std::string_view sourcePath, std::string_view name,
                                          bool clean, const FormatSettings* format, int characterMode)
{
    const int n = codeSlot(code);
    if (!isSlotInUse(n))
        return err::BadSlot;
    if (sourcePath.empty()) {
        if (name.empty())
            return err::NoName;
        // A link entry keeps only the linked project's path as the record's name.
        if (slot(n).openMode == ProjectSlot::kReadOnly)
            return err::ReadOnly;
        std::uint32_t at = 0;
        if (const StoreError e = appendSectionTextRecord(n, name, std::nullopt, nullptr, &at))
            return e;
        getSectionRecord(code).textOffset = at - slot(n).sections->offset(codeGroup(code));
        markSectionChanged(code);
        return err::Ok;
    }
    std::string content;
    if (const StoreError e = readSectionSourceFile(sourcePath, content))
        return e;
    return writeSectionText(code, sourcePath, content, name, clean, format, characterMode);
}

StoreError RixPIOCore::readSectionSourceFile(std::string_view sourcePath, std::string& content)
{
    // A file too large to be a section text is refused, never stored cut.
    InputFile in = InputFile::open(std::string(sourcePath), kMaxSectionTextBytes);
    if (!in.ok()) {
        switch (in.errorNumber()) {
        case ENOENT: return err::FileMissingForRead;
        case EFBIG: return err::ReadFailed;
        default: return err::OpenFailed; // a folder, a FIFO, a device, no access
        }
    }
    if (!in.readAll(content))
        return err::ReadFailed;
    if (content.empty())
        return err::ShortRead;
    return err::Ok;
}

} // namespace tamrin
