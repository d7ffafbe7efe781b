#pragma once
// Test helper: two meta lists compared record by record and field by field,
// for the fast ways of building a list checked against the plain one.
#include "sectiontext/lineformat/SectionTextFormat.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/MyMetaList.h"

#include <memory>
#include <string>
#include <string_view>

namespace tamrin::testing {

// The first field in which the records differ ("" when none does).
inline std::string recordDifference(const DocMeta& a, const DocMeta& b)
{
    const auto sameLinks = [](const LinkSpans& x, const LinkSpans& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].begin != y[i].begin || x[i].end != y[i].end || x[i].kind != y[i].kind ||
                x[i].style != y[i].style || x[i].title != y[i].title || x[i].productId != y[i].productId)
                return false;
        return true;
    };
    if (a.type != b.type) return "type";
    if (a.elementCode != b.elementCode) return "elementCode";
    if (a.layoutMode != b.layoutMode) return "layoutMode";
    if (a.compareStatus != b.compareStatus) return "compareStatus";
    if (a.numberGap != b.numberGap) return "numberGap";
    if (a.match != b.match) return "match";
    if (a.alternate != b.alternate) return "alternate";
    if (!a.references != !b.references || !a.standards != !b.standards || !a.textHits != !b.textHits)
        return "occurrence lists";
    if (a.number != b.number) return "number";
    if (a.numberAttributes != b.numberAttributes) return "numberAttributes";
    if (a.text != b.text) return "text";
    if (a.textCursor != b.textCursor) return "textCursor";
    if (a.attributeText != b.attributeText) return "attributeText";
    if (a.attributeCursor != b.attributeCursor) return "attributeCursor";
    if (!sameLinks(a.links, b.links)) return "links";
    if (a.sourceBegin != b.sourceBegin) return "sourceBegin";
    if (a.sourceEnd != b.sourceEnd) return "sourceEnd";
    if (a.numberBlanks != b.numberBlanks) return "numberBlanks";
    if (a.plainLines != b.plainLines) return "plainLines";
    return {};
}

// Where the lists differ: their own fields, their length, or the first record
// that differs and its field ("" when they are the same).
inline std::string listDifference(const MyMetaList& a, const MyMetaList& b)
{
    if (a.formatKind != b.formatKind) return "formatKind";
    if (a.flagWord != b.flagWord) return "flagWord";
    if (a.name != b.name) return "name";
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::string field = recordDifference(*a.records[i], *b.records[i]); !field.empty())
            return "record " + std::to_string(i) + ": " + field;
    if (a.size() != b.size()) return "records " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    return {};
}

// A section's list built as buildSectionMetaList builds it, by the plain way
// (fast off: indented lines written out and cut as strings) or the fast one;
// the builder keeps the list.
inline std::unique_ptr<DocExportMeta> builtMetaList(std::string_view text, bool fast, bool attributes = true)
{
    const SectionTextFormat format = readSectionFormat(text);
    auto builder = std::make_unique<DocExportMeta>(format.formatKind);
    builder->setText(text);
    builder->createMetaList(format.formatKind);
    builder->stateFlag = format.language == 1 ? 1 : 0;
    builder->keepAttributes = attributes;
    builder->indentPieces = fast;
    builder->buildMetaList(startsWithFormatLine(text) ? 1 : 0);
    return builder;
}

} // namespace tamrin::testing
