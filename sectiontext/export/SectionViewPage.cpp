/*
 * Builds the viewer's page in stages that all work on the shown section's meta list. An older
 * version and its translation are optional: records of the two are paired first, then the shown
 * list is compared with the older one and takes over the alternate texts. Two passes over the list
 * then deal with references and standards, and a last pass makes the HTML lines. The order
 * matters, as each stage uses what the one before left in the records or the shared lists.
 */
#include "sectiontext/export/SectionViewPage.h"

#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/lineformat/SectionTextFormat.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/HyperlinkMetaDataReferences.h"
#include "sectiontext/meta/DocMetaType.h"

#include <memory>

namespace tamrin {
namespace {

// The indent kind comes from the caller, not from the text's own format line. When that line can't
// be read, french keeps its former value and null is returned with error set.
std::unique_ptr<DocExportMeta> metaOf(const SectionViewText& text, int kind, int& french, std::string& error)
{
    const SectionTextFormat format = readSectionFormat(text.text);
    if (!format.ok) {
        error = format.error;
        return nullptr;
    }
    french = format.language == 1 ? 1 : 0;
    auto meta = std::make_unique<DocExportMeta>(kind);
    meta->setText(text.text);
    meta->createMetaList(kind);
    meta->stateFlag = french;
    if (!meta->buildMetaList(1)) {
        error = "the section has no text";
        return nullptr;
    }
    return meta;
}

bool blankPart(const DocMeta& r) { return r.type == MetaBlnkPart || r.type == MetaBlnkFull; }

// Pairs the compared version's records with its translation's, passing over
// blank PART records on both sides, so each compared record knows its
// translation.
void pairTranslation(MyMetaList& compared, MyMetaList& translated)
{
    std::size_t a = 0, b = 0;
    while (a < compared.size() && b < translated.size()) {
        // Only a MetaBlnkPart on either side starts the skipping, but once started it passes over
        // full blanks too. Two MetaBlnkFull records that meet here are paired like other records.
        if (compared.records[a]->type == MetaBlnkPart || translated.records[b]->type == MetaBlnkPart) {
            while (a < compared.size() && blankPart(*compared.records[a]))
                ++a;
            while (b < translated.size() && blankPart(*translated.records[b]))
                ++b;
            // One side has run out, so the records left on the other stay unpaired.
            if (a >= compared.size() || b >= translated.size())
                return;
        }
        // A plain pointer into the translated list, which must outlive each use of alternate.
        compared.records[a]->alternate = translated.records[b].get();
        translated.records[b]->compareStatus = compared.records[a]->compareStatus;
        ++a;
        ++b;
    }
}

} // namespace

int tabStopKind(const std::array<std::uint8_t, 13>& stops)
{
    auto every5From = [&](int first) {
        // Only the first nine of the 13 stops count. From 22 the last one checked is 22 + 5 * 8 =
        // 62; if it were 60, the result would be kind 2.
        for (int i = 0; i < 9; ++i)
            if (stops[static_cast<std::size_t>(i)] != first + 5 * i)
                return false;
        return true;
    };
    return every5From(22) ? 0 : every5From(5) ? 1 : 2;
}

SectionHtmlPage sectionViewPage(const SectionViewRequest& request)
{
    SectionHtmlPage page;
    // Only the shown section's language reaches the link pass; those of the other texts land in
    // ignored.
    int french = 0, ignored = 0;
    auto shown = metaOf(request.section, request.readKind, french, page.error);
    if (!shown)
        return page;
    std::unique_ptr<DocExportMeta> before, translation;
    if (request.comparison) {
        // A comparison or translation that can't be read doesn't fail the page: its error is
        // dropped and the section is shown without it.
        std::string unused;
        before = metaOf(*request.comparison, request.readKind, ignored, unused);
        if (before && request.translation)
            translation = metaOf(*request.translation, request.readKind, ignored, unused);
    }
    if (before && translation)
        pairTranslation(*before->metaList, *translation->metaList);
    if (before) {
        shown->compareWith(*before);
        if (translation) {
            // Pairing copied the statuses before compareWith ran, so they are copied again to give
            // the translation those the older records hold now.
            for (auto& r : before->metaList->records)
                if (r->alternate)
                    const_cast<DocMeta*>(r->alternate)->compareStatus = r->compareStatus;
            shown->takeAlternateTexts();
        }
    }

    CListRefIDElement references;
    CListStdNoElement standards;
    CompileMetaDataReferences collect(*shown->metaList, &references, &standards);
    // Runs before the link pass, which is handed the same two lists.
    collect.exportToList(0, 1);
    HyperlinkMetaDataReferences links(*shown->metaList, request.standards != nullptr, request.standards,
                                      request.newWindow ? 1 : 0, &references, &standards, french);
    links.exportToList(0, 1);

    HTMLExport exporter(*shown->metaList, request.standards ? std::string_view(request.storeAddress) : std::string_view(),
                        request.newWindow);
    // The first argument is 1 only when a translation was read, which also requires a readable
    // comparison.
    exporter.exportToList(translation ? 1 : 0, 0);
    page.lines = std::move(exporter.output->lines);
    page.ok = true;
    return page;
}

} // namespace tamrin
