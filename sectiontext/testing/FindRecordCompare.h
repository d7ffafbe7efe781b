#pragma once
// Test helper: the find's light reading of a section against its meta list,
// record by record, and the walk's state at every hit of a search against
// what the search filed.
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/FindRecordReader.h"
#include "sectiontext/meta/MetaParagraphPath.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace tamrin::testing {

// "" when the light reading gives the list's records (type, level, number,
// bytes read from, text) and the list's paragraph path at each; else the
// first difference.
inline std::string findRecordsDifference(std::string_view sectionText)
{
    const auto list = buildSectionMetaList(sectionText);
    FindRecordReader reader;
    const bool read = reader.read(sectionText);
    if (!list || !read) return (!list && !read) ? "" : "one reading found no section";
    if (list->records.size() != reader.records().size())
        return "record count " + std::to_string(list->records.size()) + " vs " + std::to_string(reader.records().size());
    MetaParagraphPath paths(*list);
    FindWalkState walk(reader, 15);
    std::string text, path, lightPath;
    for (std::size_t k = 0; k < list->records.size(); ++k) {
        const DocMeta& m = *list->records[k];
        const FindRecord& r = reader.records()[k];
        const std::string at = "record " + std::to_string(k) + ": ";
        if (m.type != r.type || m.elementCode != r.elementCode) return at + "type or level";
        if (m.sourceBegin != r.sourceBegin || m.sourceEnd != r.sourceEnd) return at + "source bytes";
        if (m.type == MetaPart) {
            const int digit = !m.number.empty() && m.number[0] >= '1' && m.number[0] <= '3' ? m.number[0] - '0' : 0;
            if (digit != r.partDigit) return at + "PART number";
        } else if (m.number != r.number) {
            return at + "number '" + m.number + "' vs '" + std::string(r.number) + "'";
        }
        reader.textOf(r, text);
        if (m.text != text) return at + "text '" + m.text + "' vs '" + text + "'";
        if (reader.hasText(r) != !m.text.empty()) return at + "has text";
        walk.step(k);
        paths.pathAt(k, path);
        walk.pathInto(lightPath);
        if (path != lightPath) return at + "path '" + path + "' vs '" + lightPath + "'";
    }
    return "";
}

// "" when every hit of the search stands where the walk says: its record is
// reached and in a selected PART, with the walk's PART, path and title; and
// every record searched whose text holds the find text (a single small
// letter, searched without case) has a hit.
inline std::string findWalkDifference(std::string_view sectionText, const FindTextSettings& settings)
{
    const auto list = buildSectionMetaList(sectionText);
    FindRecordReader reader;
    if (!list || !reader.read(sectionText) || list->records.size() != reader.records().size()) return "";
    CListTxStrElement hits;
    CompileMetaDataStrings search(*list, &hits, nullptr, settings);
    search.exportToList(0, 1);
    struct Hit {
        int part;
        std::string path;
        const DocMeta* title;
    };
    std::multimap<const DocMeta*, Hit> byRecord;
    hits.forEach([&](const TxStrElem& item) {
        for (const SRTItemInstance* o : *item.occurrences()) {
            const auto* h = static_cast<const TxStrItemInstance*>(o);
            byRecord.insert({h->record, {h->part, std::string(fieldText(h->path)), h->paragraph}});
        }
    });
    const std::string_view searched = fieldText(settings.findText);
    const bool oneLetter = searched.size() == 1 && searched[0] >= 'a' && searched[0] <= 'z' && settings.matchCase != 2;
    FindWalkState walk(reader, settings.partMask);
    std::string path;
    for (std::size_t k = 0; k < list->records.size(); ++k) {
        const DocMeta* m = list->records[k].get();
        const bool reached = walk.step(k);
        const int bit = m->type == MetaCSCTtl || m->type == MetaRixTtl ? 1
                        : m->type == MetaPara                          ? 2
                        : m->type == MetaSpecNote                      ? 3
                        : m->type == MetaTable                         ? 4
                                                                       : -1;
        const bool searchedHere = reached && walk.inSelectedPart && bit > 0 && ((settings.kindMask >> bit) & 1);
        const auto [from, to] = byRecord.equal_range(m);
        const std::string at = "record " + std::to_string(k) + ": ";
        if (from != to && !searchedHere) return at + "hit in a record the walk does not search";
        walk.pathInto(path);
        path.resize(std::min(path.size(), path.find('\0'))); // as the hit's field holds it
        for (auto h = from; h != to; ++h) {
            const Hit& hit = h->second;
            if (hit.part != (walk.partNumber ? walk.partNumber : MetaParagraphPath::partOf(path))) return at + "PART";
            if (hit.path != path) return at + "path '" + hit.path + "' vs '" + path + "'";
            const DocMeta* title = bit == 1 || walk.title == static_cast<std::size_t>(-1)
                                       ? nullptr
                                       : list->records[walk.title].get();
            if (hit.title != title) return at + "title";
        }
        if (oneLetter && searchedHere && from == to) {
            const char upper = static_cast<char>(searched[0] - 'a' + 'A');
            if (m->text.find(searched[0]) != std::string::npos || m->text.find(upper) != std::string::npos)
                return at + "no hit in a searched record holding the letter";
        }
    }
    return "";
}

} // namespace tamrin::testing
