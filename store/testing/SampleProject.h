#pragma once
// Test and benchmark aid: lays out small projects with the store's own record
// writers, the way adding a section does, so fixtures need no files from outside.
#include "platform/FixedField.h"
#include "store/file/MemoryProjectFile.h"
#include "store/project/RixPIO.h"

#include <cstring>
#include <string>
#include <string_view>

namespace tamrin::testing {

// Puts an empty in-memory project into slot n.
inline void occupyMemorySlot(RixPIO& store, int n, std::vector<std::uint8_t> bytes = {})
{
    const int mode = bytes.empty() ? ProjectSlot::kCreated : ProjectSlot::kReadOnly;
    store.occupySlot(n, std::make_unique<MemoryProjectFile>(std::move(bytes)), "memory.spp", mode);
}

inline const std::vector<std::uint8_t>& imageOf(RixPIO& store, int n)
{
    return static_cast<MemoryProjectFile&>(*store.slot(n).file).bytes();
}

// Appends one section with the given number, title and text and writes
// everything it touched. Returns its codenum, or kNoSection on an error.
inline codenum addSampleSection(RixPIO& store, int n, std::string_view number, std::string_view title,
                                std::string_view text, std::string_view name = "C:\\SPECS\\SECTION.SPD")
{
    RixPIOCore& core = RixPIOCore::of(store);
    if (core.appendEventRecord(n) != err::Ok || core.appendGroupBlock(n) != err::Ok)
        return kNoSection;
    SectionTable& table = *store.slot(n).sections;
    const int group = table.groupCount;
    const int item = ++table.itemCount(group);
    const codenum code = makeCodenum(n, group, item);
    SectionRecord& record = store.getSectionRecord(code);
    record = SectionRecord::makeUnused();
    record.entry.sourceType = 5;
    record.entry.level = 4;
    record.entry.date.set(2026, 12, 16, 12, 0, 0);
    std::memcpy(record.entry.number.data(), number.data(), std::min(number.size(), record.entry.number.size()));
    copyToField(record.entry.title, title);
    record.entry.languageBits = 0x40;
    record.format = FormatSettings::makeDefault();
    std::uint32_t at = 0;
    if (core.appendSectionTextRecord(n, name, text, &record.format, &at) != err::Ok)
        return kNoSection;
    record.textOffset = at - table.offset(group);
    GroupRuntimeTable& rt = store.runtime(code);
    rt.baseCode[static_cast<std::size_t>(item - 1)] = localCode(code);
    rt.countChanged = 1;
    store.markSectionChanged(code);
    if (core.writeSectionRecord(code) != err::Ok || core.writeGroupCount(n, group) != err::Ok ||
        core.writeGroupLink(code) != err::Ok)
        return kNoSection;
    return code;
}

inline std::string sampleText(int lines)
{
    std::string text(2, '\0');
    text[1] = '\4';
    for (int i = 0; i < lines; ++i)
        text += "    Line of section text " + std::to_string(i) + "\r\n";
    return text;
}

} // namespace tamrin::testing
