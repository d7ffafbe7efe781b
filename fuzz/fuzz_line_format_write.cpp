// A section text through its meta list and back: written unchanged it must
// come back byte for byte; its HTML page must build; after a find-and-replace
// (search and replacement taken from the input) the write-back must either
// succeed or refuse with nothing written.
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/meta/UpdateMetaDataStrings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto list = tamrin::buildSectionMetaList(text);
    if (!list) return 0;
    if (tamrin::writeSectionText(text, *list).text != text) std::abort();
    {
        tamrin::HTMLExport page(*list);
        page.exportToList(0, 0);
    }
    tamrin::FindTextSettings settings;
    tamrin::copyToField(settings.findText, text.substr(text.size() - std::min<std::size_t>(text.size(), 3)));
    settings.keepCase = size % 2;
    tamrin::CListTxStrElement hits;
    {
        tamrin::CompileMetaDataStrings find(*list, &hits, nullptr, settings);
        find.exportToList(0, 1);
    }
    for (std::size_t k = 0; k < hits.size(); ++k) hits.at(k)->replacementText = text.substr(0, size % 200);
    tamrin::UpdateMetaDataStrings replace(*list, settings);
    replace.exportToList(0, 1);
    const tamrin::LineFormatWrite written = tamrin::writeSectionText(text, *list);
    if (!written.ok && !written.text.empty()) std::abort();
    return 0;
}
