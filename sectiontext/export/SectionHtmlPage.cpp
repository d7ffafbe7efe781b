#include "sectiontext/export/SectionHtmlPage.h"

#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/export/RtfSectionExport.h"

#include <memory>

namespace tamrin {
namespace {

std::unique_ptr<DocExportMeta> builtMeta(std::string_view text, std::string& error)
{
    const SectionTextFormat format = readSectionFormat(text);
    if (!format.ok) {
        error = format.error;
        return nullptr;
    }
    auto meta = std::make_unique<DocExportMeta>(format.formatKind);
    meta->setText(text);
    meta->createMetaList(format.formatKind);
    meta->stateFlag = format.language == 1 ? 1 : 0;
    if (!meta->buildMetaList(1)) {
        error = "the section has no text";
        return nullptr;
    }
    return meta;
}

SectionHtmlPage pageOf(MyMetaList& list)
{
    SectionHtmlPage page;
    HTMLExport exporter(list);
    exporter.exportToList(0, 0);
    page.lines = std::move(exporter.output->lines);
    page.ok = true;
    return page;
}

} // namespace

SectionHtmlPage sectionHtmlPage(std::string_view sectionText)
{
    SectionHtmlPage page;
    auto meta = builtMeta(sectionText, page.error);
    return meta ? pageOf(*meta->metaList) : page;
}

bool appendSectionHtmlPage(std::string_view sectionText, std::string& text, std::string& error)
{
    auto meta = builtMeta(sectionText, error);
    if (!meta) return false;
    HTMLExport exporter(*meta->metaList);
    exporter.outputText = &text;
    exporter.exportToList(0, 0);
    return true;
}

SectionHtmlPage sectionComparePage(std::string_view oldText, std::string_view newText)
{
    SectionHtmlPage page;
    auto shown = builtMeta(newText, page.error);
    auto before = shown ? builtMeta(oldText, page.error) : nullptr;
    if (!shown || !before) return page;
    shown->compareWith(*before);
    return pageOf(*shown->metaList);
}

} // namespace tamrin
