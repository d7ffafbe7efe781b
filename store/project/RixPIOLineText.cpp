// Structured sections handed out as line text: a section opened with its SGML
// converted, and any SGML text behind a format line converted.
#include "store/project/RixPIO.h"

#include "store/headers/HDRUtils.h"
#include "store/project/StructuredText.h"

#include <algorithm>

namespace tamrin {

namespace {

constexpr std::size_t kLanguageByte = 45;

} // namespace

// The prefix bytes of source are the format line and the rest is SGML. destination is cleared
// before source is read, so source must not view destination. On a conversion error it stays
// empty.
StoreError RixPIOCore::convertSectionBufferToLineText(std::string& destination, std::string_view source,
                                                  std::size_t prefix, bool rebuildFormatLine, int numberFormat,
                                                  int filter, int language)
{
    destination.clear();
    // A prefix past the end would make substr throw. Prefix 80 on a 50-byte source becomes 50,
    // leaving no text to convert.
    prefix = std::min(prefix, source.size());
    std::string text(source.substr(prefix));
    HDRUtils engine;
    SectionFormat format = sectionformat::Unknown;
    if (const int rc = engine.chkSectionBuffer(text.data(), text.size(), format))
        return rc;
    ParserRunOptions options;
    options.filter = filter;
    if (const StoreError e = convertStructuredText(text, options, language, true, numberFormat))
        return e;
    if (rebuildFormatLine) {
        FormatLine line = FormatLine::makeDefault();
        parseFormatLine(line, source.substr(0, prefix));
        // Set after parsing, so the language asked for replaces whatever the stored format line
        // carried at this byte.
        line.bytes[kLanguageByte] = language == 1 ? '!' : ' ';
        destination = writeFormatLine(line);
    } else {
        destination.assign(source.substr(0, prefix));
    }
    destination.append(text);
    return err::Ok;
}

StoreError RixPIOCore::openSectionAsLineText(codenum code, const SectionExportOptions* options)
{
    if (!isSlotInUse(codeSlot(code)))
        return err::BadSlot;
    const bool structured = getSectionRecord(code).entry.isMasterDerived();
    // Any nonzero language in options counts as 1, but a header language counts only when it is
    // exactly 1: 2 gives 1 from options and 0 from the header.
    const int language = options ? (options->language ? 1 : 0) : (slot(codeSlot(code)).header->language == 1 ? 1 : 0);
    std::size_t prefix = 0;
    // Structured text is opened as raw SGML with the project header left alone. prefix receives
    // the length of what precedes the SGML, which the conversion below needs.
    if (const StoreError e = ZopenSection(code, language, false, 0, !structured, false, &prefix, false))
        return e;
    if (!structured)
        return err::Ok;
    OpenSection& open = openState(code);
    const int filter = options && options->filter >= 1 && options->filter <= 3 ? options->filter : 0;
    const int numberFormat = options ? options->numberFormat : settingsNumberFormat();
    std::string converted;
    if (const StoreError e =
            convertSectionBufferToLineText(converted, *open.text, prefix, true, numberFormat, filter, language)) {
        // Never left open with its SGML as if it were line text.
        // Cleanup on a failure path: e is what the caller hears.
        (void)resetSection(code);
        return e;
    }
    // The size is taken before the move empties converted, and it includes the format line.
    open.length = static_cast<std::uint32_t>(converted.size());
    open.text = std::move(converted);
    return err::Ok;
}

} // namespace tamrin
