// A section's meta list through the metadata passes: references, standards
// and a text search (its search text taken from the input), then a compare
// with a second build of the same text and freeing in either order. Every
// occurrence must lie inside its record's text, the compare of equal texts
// must find them equal, and nothing may be freed twice or read after freeing.
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/DocMetaType.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void checkInside(const tamrin::ItemElement& item, int (*position)(const tamrin::SRTItemInstance*),
                 int (*length)(const tamrin::SRTItemInstance*))
{
    if (!item.occurrences()) return;
    for (tamrin::SRTItemInstance* o : *item.occurrences()) {
        if (!o->record) std::abort();
        const int p = position(o), n = length(o);
        if (p < 1 || n < 1 || static_cast<std::size_t>(p - 1 + n) > o->record->text.size()) std::abort();
    }
}

std::unique_ptr<tamrin::DocExportMeta> build(const std::string& text)
{
    auto meta = std::make_unique<tamrin::DocExportMeta>(1);
    meta->setText(text);
    meta->createMetaList(1);
    if (!meta->buildMetaList(0)) return nullptr;
    return meta;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto meta = build(text);
    if (!meta) return 0;
    tamrin::CListRefIDElement references;
    tamrin::CListStdNoElement standards;
    tamrin::CListTxStrElement hits;
    {
        tamrin::CompileMetaDataReferences refs(*meta->metaList, &references, &standards);
        refs.exportToList(0, 1);
        tamrin::FindTextSettings settings;
        // The search text: the input's last few bytes, so mutations vary it.
        tamrin::copyToField(settings.findText, text.substr(text.size() - std::min<std::size_t>(text.size(), 4)));
        settings.matchSpace = size % 2 ? 2 : 1;
        tamrin::CompileMetaDataStrings find(*meta->metaList, &hits, nullptr, settings);
        find.exportToList(0, 1);
    }
    references.forEach([](const tamrin::RefIDElem& r) {
        checkInside(r, [](const tamrin::SRTItemInstance* o) { return static_cast<const tamrin::RefIDItemInstance*>(o)->position; },
                    [](const tamrin::SRTItemInstance* o) { return static_cast<const tamrin::RefIDItemInstance*>(o)->length; });
    });
    standards.forEach([](const tamrin::StdNoElem& s) {
        checkInside(s, [](const tamrin::SRTItemInstance* o) { return static_cast<const tamrin::StdNoItemInstance*>(o)->position; },
                    [](const tamrin::SRTItemInstance* o) { return static_cast<const tamrin::StdNoItemInstance*>(o)->length; });
    });
    hits.forEach([](const tamrin::TxStrElem& t) {
        checkInside(t, [](const tamrin::SRTItemInstance* o) { return static_cast<const tamrin::TxStrItemInstance*>(o)->position; },
                    [](const tamrin::SRTItemInstance* o) { return static_cast<const tamrin::TxStrItemInstance*>(o)->length; });
    });

    auto other = build(text);
    const std::size_t before = meta->metaList->size();
    meta->compareWith(*other);
    if (meta->metaList->size() != before) std::abort(); // equal texts: nothing inserted
    for (const auto& r : meta->metaList->records)
        if (r->compareStatus != 0 && r->compareStatus != 1) std::abort();

    // Against a longer or shorter version: every unit is marked, and every
    // unit gone from the shown version comes back in it as an inserted copy.
    // (Which one is shown depends on the input, so both directions are tried.)
    const std::string cut = text.substr(0, size * 2 / 3);
    auto shown = build(size % 2 ? text : cut);
    auto compared = build(size % 2 ? cut : text);
    if (shown && compared) {
        shown->compareWith(*compared);
        auto isUnit = [](int type) {
            return type == tamrin::MetaCSCTtl || type == tamrin::MetaRixTtl || type == tamrin::MetaPart ||
                   type == tamrin::MetaSpecNote || type == tamrin::MetaPara;
        };
        long copies = 0, deleted = 0;
        for (const auto& r : shown->metaList->records) {
            if (isUnit(r->type) && r->compareStatus == 0) std::abort();
            copies += r->compareStatus == 5;
        }
        for (const auto& r : compared->metaList->records) {
            if (isUnit(r->type) && (r->compareStatus == 0 || r->compareStatus == 4)) std::abort();
            deleted += r->compareStatus == 5;
        }
        if (copies < deleted) std::abort();
    }

    if (size % 3 == 0) {
        meta.reset(); // the records go first
        references.clear();
    } else {
        references.elementsOwnOccurrences = size % 3 == 1;
        references.clear();
        standards.clear();
        hits.clear();
        meta.reset();
    }
    return 0;
}
