/*
 * Lists a project file as text by loading it into slot 1 of a store of its own and walking what
 * that store has read. The order is fixed: header, event records, group blocks, then the sections
 * with their stored texts. An error in the header or the event records ends the listing at once. A
 * broken group chain or an unreadable section text does not: the error is remembered while the
 * walk goes on over what was loaded. The store takes over the file and frees it on return.
 */
#include "store/project/ProjectDump.h"

#include "sectiontext/util/EscapeBytes.h"
#include "store/project/RixPIO.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace tamrin {

namespace {

// Stored texts are code-page bytes; anything outside printable ASCII is shown
// as \xNN so the listing stays one line per record.
template <std::size_t N>
std::string field(const std::array<char, N>& f)
{
    // A field filled to its last byte has no terminator; find then gives npos and substr keeps all
    // N bytes, so nothing past the array is read.
    std::string_view v(f.data(), N);
    return printable(v.substr(0, v.find('\0')));
}

std::string hex(std::uint32_t v)
{
    // The longest result, 0xFFFFFFFF, takes 11 bytes with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", v);
    return buffer;
}

void dumpLayout(const HdrLayout& l, std::ostream& out)
{
    out << "  layout: style " << int(l.lineStyle) << " type " << int(l.layoutType) << " rows " << int(l.rows)
        << " width " << int(l.width) << " items " << int(l.itemCount) << " packed " << hex(l.packedType1) << " "
        << hex(l.packedType2) << "\n";
}

void dumpFormat(const FormatSettings& f, std::ostream& out)
{
    // The width value carries a flag beside the number, so the number is masked out and the flag
    // shown as a word.
    out << "  format: width " << (f.width & FormatSettings::kWidthMask)
        << ((f.width & FormatSettings::kWidthFixed) ? " fixed" : "") << " font \"" << printable(f.fontText())
        << "\" size " << int(f.fontSize) << " flags " << hex(f.flags) << " aux " << hex(f.auxFlags) << "\n";
}

void dumpHeader(const ProjectHeader& h, std::ostream& out)
{
    out << "header: version " << int(h.version) << " kind " << h.kind << " language " << int(h.language)
        << " name \"" << field(h.name) << "\" read-only " << int(h.readOnly) << " style " << hex(h.headerStyle)
        << " custom layout " << int(h.customLayout) << " copy batches " << h.copyBatchCounter << "\n";
    out << "  margins " << h.margins[0] << " " << h.margins[1] << " " << h.margins[2] << " " << h.margins[3]
        << " contents flags " << int(h.locFlags) << " suffix \"" << field(h.locSuffix) << "\"\n";
    dumpLayout(h.layout, out);
    dumpFormat(h.format, out);
}

StoreError dumpSection(RixPIO& store, codenum code, std::ostream& out)
{
    const SectionRecord& r = store.getSectionRecord(code);
    const SectionEntry& e = r.entry;
    out << "  section " << hex(code) << " group " << codeGroup(code) << " item " << codeItem(code) << ": kind "
        << e.kind << " source " << e.sourceType << " level " << e.level << " number \"" << field(e.number)
        << "\" title \"" << field(e.title) << "\" name \"" << field(e.name) << "\" date "
        << printable(e.date.dateText()) << " " << printable(e.date.timeText());
    if (!r.isRetired.empty())
        out << " retired " << printable(r.isRetired.dateText());
    // Only the low 12 bits are shown, so the number reads the same whatever the higher bits hold:
    // 0x1083 prints as 0x83.
    if (r.replacedCode != 0)
        out << " replaces " << hex(r.replacedCode & 0x0FFF);
    out << "\n";
    // Offset zero stands for a section without stored text. That counts as success, so it does not
    // become the result of the dump.
    if (r.textOffset == 0) {
        out << "    no text\n";
        return err::Ok;
    }
    const std::uint64_t at = store.textRecordOffset(code);
    SectionTextRecord head;
    std::string name;
    const StoreError e2 = store.readTextRecord(codeSlot(code), at, head, &name, nullptr);
    // The offset goes out before the result is looked at, so a failed read still shows where it
    // was tried.
    out << "    text at " << at;
    if (e2 != err::Ok) {
        out << ": error=" << e2 << "\n";
        return e2;
    }
    out << ": name \"" << printable(name) << "\" " << head.textLength << " bytes, format line "
        << (head.formatLine.usable() ? (head.formatLine.isLongForm() ? "long" : "short") : "none") << "\n";
    return err::Ok;
}

} // namespace

StoreError dumpProjectFile(std::unique_ptr<ProjectFile> file, std::ostream& out)
{
    const int n = 1;
    RixPIO store;
    // The size must be taken before the move below, which leaves file null. The caller may not
    // pass a null file.
    out << "file: " << file->size() << " bytes\n";
    store.occupySlot(n, std::move(file), {}, ProjectSlot::kReadOnly);
    // The check runs on the bare file first; only a header that passes it is read into the slot,
    // and dumpHeader is reached only when both succeed.
    StoreError e = RixPIO::checkProjectHeader(*store.slot(n).file);
    if (e == err::Ok)
        e = store.readProjectHeader(n);
    if (e != err::Ok) {
        out << "header: error=" << e << "\n";
        return e;
    }
    dumpHeader(*store.slot(n).header, out);
    if ((e = store.readEventRecords(n)) != err::Ok) {
        out << "event records: error=" << e << "\n";
        return e;
    }
    for (const StoredEventRecord& ev : *store.slot(n).events)
        out << "event record at " << ev.offset << ": " << int(ev.record.entryCount) << " entries, full "
            << int(ev.record.full) << ", next +" << ev.record.distance << "\n";
    // This error is held back until the loaded groups are listed; the final return prefers it to
    // an error from a section text.
    const StoreError chain = store.readGroupBlocks(n);
    SectionTable& table = *store.slot(n).sections;
    StoreError firstRecordError = err::Ok;
    for (int g = 1; g <= table.groupCount; ++g) {
        const GroupBlock& block = table.block(g);
        out << "group " << g << " at " << table.offset(g) << ": " << block.count << " records, next +"
            << block.distance << "\n";
        for (int item = 1; item <= table.itemCount(g); ++item) {
            const StoreError r = dumpSection(store, makeCodenum(n, g, item), out);
            if (firstRecordError == err::Ok)
                firstRecordError = r;
        }
    }
    if (chain != err::Ok)
        out << "group chain: error=" << chain << "\n";
    return chain != err::Ok ? chain : firstRecordError;
}

} // namespace tamrin
