/*
 * Turns stored section text into HTML, as a list of lines or appended to a string. Each entry
 * point first reads the format line, then builds a meta list, and runs an HTMLExport over it only
 * when both steps succeed. The list belongs either to a DocExportMeta that lives for one call or
 * to the caller, who passes it in as kept. A comparison builds two such lists and exports only the
 * newer one.
 */
#include "sectiontext/export/SectionHtmlPage.h"

#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/export/RtfSectionExport.h"

#include <memory>

namespace tamrin {
namespace {

constexpr const char* kNoText = "the section has no text";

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
    // Only language 1 sets the flag; a language of 0 or 2 both give 0.
    meta->stateFlag = format.language == 1 ? 1 : 0;
    if (!meta->buildMetaList(1)) {
        error = kNoText;
        return nullptr;
    }
    return meta;
}

SectionHtmlPage pageOf(MyMetaList& list)
{
    SectionHtmlPage page;
    HTMLExport exporter(list);
    exporter.exportToList(0, 0);
    // The exporter ends with this function, so its lines are moved out instead of copied.
    page.lines = std::move(exporter.output->lines);
    page.ok = true;
    return page;
}

// Builds the meta list of a section text into kept; false, with error set,
// when the text has no format line or no text.
bool builtInto(std::string_view sectionText, MyMetaList& kept, std::string& error)
{
    const SectionTextFormat format = readSectionFormat(sectionText);
    if (!format.ok) {
        error = format.error;
        return false;
    }
    if (!buildSectionMetaList(sectionText, kept, true)) {
        error = kNoText;
        return false;
    }
    return true;
}

// The page of list written straight into text, each line with a newline.
void writePage(MyMetaList& list, std::string& text)
{
    HTMLExport exporter(list);
    exporter.outputText = &text;
    exporter.exportToList(0, 0);
}

} // namespace

SectionHtmlPage sectionHtmlPage(std::string_view sectionText)
{
    SectionHtmlPage page;
    auto meta = builtMeta(sectionText, page.error);
    // On failure the untouched page goes back: ok is still false and error holds what builtMeta
    // wrote.
    return meta ? pageOf(*meta->metaList) : page;
}

SectionHtmlPage sectionHtmlPage(std::string_view sectionText, MyMetaList& kept)
{
    SectionHtmlPage page;
    return builtInto(sectionText, kept, page.error) ? pageOf(kept) : page;
}

bool appendSectionHtmlPage(std::string_view sectionText, std::string& text, std::string& error)
{
    auto meta = builtMeta(sectionText, error);
    // The text is first touched here, after the build has succeeded, which is what keeps it
    // unchanged on failure.
    if (meta) writePage(*meta->metaList, text);
    return meta != nullptr;
}

bool appendSectionHtmlPage(std::string_view sectionText, MyMetaList& kept, std::string& text, std::string& error)
{
    const bool built = builtInto(sectionText, kept, error);
    if (built) writePage(kept, text);
    return built;
}

SectionHtmlPage sectionComparePage(std::string_view oldText, std::string_view newText)
{
    SectionHtmlPage page;
    auto shown = builtMeta(newText, page.error);
    // The older text is read only once the newer one is built, so error names the first failure
    // and is not overwritten.
    auto before = shown ? builtMeta(oldText, page.error) : nullptr;
    if (!shown || !before) return page;
    // Must come before the export, which reads the same list.
    shown->compareWith(*before);
    return pageOf(*shown->metaList);
}

} // namespace tamrin
