/*
 * Adds sections to a project from section files or from converted documents, and builds the short
 * texts that preview a file or folder before it is added. Both adding functions work through a
 * list of paths in batch mode, pass each to SectionAdding, then report the count and refresh the
 * views. importDocumentText turns a document into section text in memory, which importDocuments
 * hands on together with the heading it found. A file that fails is passed over, while a full
 * project ends the loop.
 */
#include "projectview/adding/AddSectionsCommand.h"

#include "master/layout/SectionNumbers.h"
#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/adding/BilingualText.h"
#include "projectview/adding/SectionAdding.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/util/FileUtils.h"
#include "sectiontext/lineformat/FormatLine.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/lineformat/SectionFormatKind.h"
#include "store/import/DocImprt.h"
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"
#include "store/undo/ViewRefresher.h"
#include "store/import/WordImportMeta.h"

namespace tamrin {

namespace {

constexpr int kSectionsAdded = 154;
constexpr std::size_t kFormatLineBytes = 48;
constexpr std::size_t kLanguageByte = 45;
constexpr int kBothLanguages = 2;

std::string ansiOf(std::string_view oem) { return codePages().oemToAnsiText(oem); }

// The layout type of a project's header style.
int headerLayoutType(const RixPIO& store, int slot) { return store.slot(slot).header->headerStyleBits() > 1 ? 2 : 1; }

// Tells whether a record other than a header or footer exists; a list with nothing else has no
// text to import.
bool hasBody(const MyMetaList& list)
{
    for (const auto& r : list.records)
        if (r->elementCode != element::Header && r->elementCode != element::Footer)
            return true;
    return false;
}

} // namespace

SectionPreview sectionPreviewText(const HDRUtils& engine, bool headerRead)
{
    SectionPreview preview;
    // These stay empty when no header was read, so the preview then holds just its tabs, line ends
    // and any labels.
    std::string number, date, title, second;
    if (headerRead) {
        preview.structured =
            engine.format == sectionformat::Sgml || engine.format == sectionformat::Template;
        number = spacedSectionNumber(engine.sectionNumberText(), SpacedBy::Blank);
        date = std::string(fieldText(engine.texts.date));
        // A structured header read in both languages keeps its French title
        // where a line-format header keeps its project name.
        const bool french = engine.language == 1;
        title = ansiOf(fieldText(french ? engine.texts.sectionTitleFrench : engine.texts.sectionTitleEnglish));
        second = ansiOf(fieldText(french ? engine.texts.projectNameFrench : engine.texts.projectNameEnglish));
    }
    preview.text = number + std::string(6, '\t') + date;
    preview.text += preview.structured ? "\r\nE:" + title + "\r\nF:" + second : "\r\n" + title + "\r\n" + second;
    return preview;
}

// Reads the header of a file for preview, using the layout of the project in the slot. A slot that
// is not in use leaves the engine at its defaults, and an empty path or a failed read still gives
// a preview, with blank fields.
SectionPreview previewSectionFile(RixPIO& store, int slot, const std::string& path)
{
    HDRUtils engine;
    if (store.isSlotInUse(slot)) {
        const HdrLayout& layout = store.slot(slot).header->layout;
        engine.layoutType = layout.layoutType > 1 ? 2 : 1;
        engine.layoutKind = layout.layoutKind();
        engine.reset();
        engine.classifyLayout(layout);
    }
    // Reading both languages makes sectionPreviewText take the English branch, because just the
    // value 1 selects the French fields.
    engine.language = kBothLanguages;
    const bool read = !path.empty() && engine.readSectionFileHeader(path, false, nullptr);
    return sectionPreviewText(engine, read);
}

std::string folderPreviewText(const std::string& folder)
{
    return bilingual("Folder:\r\n\t", "Répertoire :\r\n\t") + folder;
}

// Keeps the slash, so a file name can be appended directly: "/p/a.spd" gives "/p/". A bare name
// gives an empty string.
std::string folderOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int addSectionFiles(SectionAdding& adding, const std::vector<std::string>& paths, ViewRefresher* views)
{
    // Limits are told once for the command, not once a file; a full project takes no more files.
    const int before = adding.sectionCount();
    adding.setBatch(true);
    // Errors other than TooManyGroups do not end the loop, so one bad file does not keep the rest
    // from being added.
    for (const std::string& path : paths)
        if (adding.addSectionFile(path, addhint::Unknown, nullptr, nullptr, 1) == err::TooManyGroups)
            break;
    adding.setBatch(false);
    // Counts by the change in the project instead of by return codes, so the number shown is what
    // really arrived.
    const int added = adding.sectionCount() - before;
    adding.reportSectionCount();
    statusSink().showText(formatMessage(loadString(kSectionsAdded), {std::to_string(added)}));
    if (views)
        views->refreshViews(true, 99);
    return added;
}

StoreError importDocumentText(RixPIO& store, int slot, const std::string& path, const DocumentConverter& converter,
                              std::string& text, DocumentHeading* heading)
{
    // Cleared first, so a failure before the lines are joined leaves no text of an earlier
    // document behind.
    text.clear();
    if (!store.isSlotInUse(slot))
        return err::BadSlot;
    const ProjectHeader& header = *store.slot(slot).header;
    const int plainIndent = sectionFormatKind(header.format);
    DocImprt document(converter);
    WordImportMeta meta(plainIndent, header.language != 0, headerLayoutType(store, slot), path, document);
    meta.importDocument();
    const std::unique_ptr<MyMetaList> list = meta.takeMetaList();
    // A document that gave nothing but its ends is no section.
    if (!list || !hasBody(*list))
        return err::ShortRead;
    // Filled before the text is built, so a heading may be set even when the joining below fails.
    // Callers should use it just after err::Ok.
    if (heading) {
        heading->number = meta.headingNumber().empty() ? std::string()
                                                         : spacedSectionNumber(meta.headingNumber(), SpacedBy::Blank);
        heading->title = ansiOf(meta.sectionTitle());
    }
    QuillonExport writer(*list, plainIndent);
    writer.run();
    std::string formatLine;
    store.projectFormatLine(slot, formatLine);
    // The format line takes exactly 48 bytes: a shorter one is filled up with zero bytes and a
    // longer one is cut. Positions in the text depend on this.
    formatLine.resize(kFormatLineBytes, '\0');
    std::size_t length = kFormatLineBytes;
    if (const StoreError rc = joinStringListWithCRLF(text, length, writer.output->lines))
        return rc;
    // Replaces 48 bytes by 48, so the body behind them does not move. The joined text must be at
    // least 49 bytes long, or the substr below throws.
    text.replace(0, kFormatLineBytes, formatLine);
    const std::string_view body = std::string_view(text).substr(kFormatLineBytes + 1);
    // The project's language gives the default, and a marker in the body overrides it. "Rix" is
    // looked for first, so a body with both markers gets 0x20 even when the project's language is
    // not 0.
    char language = header.language != 0 ? 0x21 : 0x20;
    if (body.find("Rix") != std::string_view::npos)
        language = 0x20;
    else if (body.find("Lum") != std::string_view::npos)
        language = 0x21;
    // Byte 45 lies inside the format line, so it must be set after the replace above, which would
    // overwrite it.
    text[kLanguageByte] = language;
    return err::Ok;
}

int importDocuments(SectionAdding& adding, const std::vector<std::string>& paths,
                    const DocumentConverter& converter, ViewRefresher* views)
{
    RixPIO& store = adding.store();
    const int slot = adding.slot();
    int added = 0;
    adding.setBatch(true);
    // The text and heading are new for each document, so nothing carries over from the one before.
    // The text lives until addSectionFile, which gets its address, has returned.
    for (const std::string& path : paths) {
        std::string text;
        DocumentHeading heading;
        // A document that cannot be converted or has no body is left out without a message from
        // here, and it does not count as added.
        if (importDocumentText(store, slot, path, converter, text, &heading) != err::Ok)
            continue;
        adding.setHeading(heading.number, heading.title);
        const StoreError rc =
            adding.addSectionFile(path, addhint::ConvertedDocument, &text, nullptr, headerLayoutType(store, slot));
        // Clears the heading whether or not the section was added; otherwise the next section
        // added through this object could take it over.
        adding.setHeading({}, {});
        // Counts the sections that were accepted. Unlike addSectionFiles, this function shows no
        // status text and leaves the number to its caller.
        if (rc == err::Ok)
            ++added;
        else if (rc == err::TooManyGroups)
            break;
    }
    adding.setBatch(false);
    adding.reportSectionCount();
    if (views)
        views->refreshViews(true, 99);
    return added;
}

} // namespace tamrin
