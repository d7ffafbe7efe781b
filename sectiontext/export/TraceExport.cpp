/*
 * Logs the export framework's calls as text entries while still producing output lines, so that
 * both can be read in one report. Operations fall into two groups: some only log and return a
 * fixed value, others log and then run the base class version, whose own virtual calls land in the
 * same trace. All entries go through record except characters, which translateChar gathers into
 * one entry per run. The flag inCharacters_ links the two and tells whether the last entry is an
 * open run.
 */
#include "sectiontext/export/TraceExport.h"

#include "sectiontext/util/EscapeBytes.h"


namespace tamrin {
namespace {

// Escaping happens inside the quotes, on the text alone; the quotes themselves are added
// afterwards.
std::string quoted(std::string_view s) { return "\"" + escapeBytes(s) + "\""; }
std::string num(long v) { return std::to_string(v); }

} // namespace

TraceExport::TraceExport(int formatKind, int outputOptions) : DocExportMetaEmission(formatKind, outputOptions)
{
    // The base class's line operations need a list to write to, and report reads it back.
    output = std::make_unique<DEList>();
}

void TraceExport::record(std::string entry)
{
    // Each other entry ends a run of characters, so the next character starts a new one.
    inCharacters_ = false;
    trace.push_back(std::move(entry));
}

std::string TraceExport::report() const
{
    std::string s = "# calls\n";
    for (const auto& t : trace) s += t + "\n";
    s += "# output\n";
    if (output)
        for (const auto& l : output->lines) s += escapeBytes(l) + "\n";
    return s;
}

void TraceExport::emitText(std::string& out, std::string_view a, RixDataLinePair* extra)
{
    // Logged before the base call, so entries caused by that call follow this one. The other
    // delegating operations do the same, except appendLine.
    record("emitText " + quoted(a));
    DocExport::emitText(out, a, extra);
}
int TraceExport::appendLine(std::string& out)
{
    // Copied first because the base call may change out, while the entry has to show the line as
    // it was handed over.
    const std::string line = out;
    const int r = DocExport::appendLine(out);
    // Logged after the call, as the entry includes the result; anything logged during the call
    // therefore stands before it.
    record("appendLine " + quoted(line) + " -> " + num(r));
    return r;
}
void TraceExport::beginDocument() { record("beginDocument"); }
void TraceExport::endDocument() { record("endDocument"); }
void TraceExport::pageSetup() { record("pageSetup"); }
std::string TraceExport::trailerText()
{
    record("trailerText");
    return {};
}
int TraceExport::emitLine(std::string& out, std::string_view text, std::string_view a, int hasAttributes)
{
    record("emitLine " + quoted(text) + " " + quoted(a) + " " + num(hasAttributes));
    return DocExport::emitLine(out, text, a, hasAttributes);
}
void TraceExport::headerLine(std::string& text, int hasAttributes)
{
    // The header text is logged but left unchanged.
    record("headerLine " + quoted(text) + " " + num(hasAttributes));
}
int TraceExport::trailingSpace(std::string&)
{
    record("trailingSpace -> 1");
    // Answers 1 without adding a space to out.
    return 1;
}
void TraceExport::beforeFooter() { record("beforeFooter"); }
void TraceExport::afterFooter() { record("afterFooter"); }
void TraceExport::blankLine()
{
    record("blankLine");
    DocExport::blankLine();
}
void TraceExport::layoutSwitch(int layout) { record("layoutSwitch " + num(layout)); }
void TraceExport::beginElement(int code, int first) { record("beginElement " + num(code) + " " + num(first)); }
void TraceExport::endOfSection(std::string& out)
{
    record("endOfSection");
    // A fixed marker stands in the output in place of a worded section end.
    out += "<end of section>";
}
// Gathers neighbouring characters into one entry: "a" pushes chars "a", and a following "b" takes
// off the closing quote and appends b and a new quote, giving chars "ab". The character itself is
// returned unescaped for the output.
std::string TraceExport::translateChar(unsigned char c)
{
    const std::string s(1, static_cast<char>(c));
    if (inCharacters_) {
        // Takes off the closing quote. This relies on the last entry being a run, which holds
        // because record clears the flag whenever it adds another kind.
        trace.back().pop_back();
        trace.back() += escapeBytes(s) + "\"";
    } else {
        // Pushed directly, since record would clear the flag that is set next.
        trace.push_back("chars \"" + escapeBytes(s) + "\"");
        inCharacters_ = true;
    }
    return s;
}
unsigned char TraceExport::changeAttributes(std::string&, unsigned char previous, unsigned char next, int flush)
{
    // Unchanged attributes are not logged. An entry here would also cut the current run, so "ab"
    // would show up as two entries.
    if (previous != next) record("changeAttributes " + num(previous) + " " + num(next) + " " + num(flush));
    return next;
}
void TraceExport::beginMark(std::string&, int markCode) { record("beginMark " + num(markCode)); }
void TraceExport::beginElementText(std::string&, unsigned char attribute, int code)
{
    record("beginElementText " + num(attribute) + " " + num(code));
}
unsigned char TraceExport::endElementText(std::string&, unsigned char attribute)
{
    record("endElementText " + num(attribute));
    // Returns a fixed 255 whatever attribute came in, and closes nothing in out.
    return 255;
}
int TraceExport::endMark(std::string&, int markCode)
{
    record("endMark " + num(markCode));
    return 0;
}
void TraceExport::beginChangeMark() { record("beginChangeMark"); }
void TraceExport::endChangeMark() { record("endChangeMark"); }
void TraceExport::finishLineText(std::string&) { record("finishLineText"); }
void TraceExport::attributesChanged(std::string&, unsigned char attribute)
{
    record("attributesChanged " + num(attribute));
}
void TraceExport::lineBreakHook(std::string&, int lineNumber) { record("lineBreakHook " + num(lineNumber)); }
void TraceExport::indent(std::string&, int width) { record("indent " + num(width)); }
void TraceExport::softBreak(std::string&) { record("softBreak"); }
void TraceExport::hardBreak(std::string&) { record("hardBreak"); }
void TraceExport::lineBreak(std::string& out)
{
    record("lineBreak");
    DocExport::lineBreak(out);
}
void TraceExport::partHeadingHook(std::string&) { record("partHeadingHook"); }
void TraceExport::partTitleFormat(std::string&) { record("partTitleFormat"); }
void TraceExport::endParagraph() { record("endParagraph"); }
void TraceExport::blankParagraph(int code) { record("blankParagraph " + num(code)); }
void TraceExport::numberText(int pageNumber, std::string& out)
{
    record("numberText " + num(pageNumber));
    // The page number appears only in the trace; the output gets the same sign for each page.
    out += "#";
}
std::string TraceExport::anchorTemplate()
{
    record("anchorTemplate");
    return DocExport::anchorTemplate();
}
int TraceExport::finishText(std::string&)
{
    record("finishText");
    return 0;
}
void TraceExport::beginLink(std::string& out, const LinkSpan& span)
{
    record("beginLink " + quoted(span.title) + " " + num(span.productId));
    // The braces show in the output lines where a link starts and ends, while its title and
    // product id are only in the trace.
    out += "{";
}
void TraceExport::endLink(std::string& out, const LinkSpan&)
{
    record("endLink");
    out += "}";
}

void TraceExport::emitHeader(int raw)
{
    // lineText is logged before the base emitter runs, so the entry shows the text the emitter
    // starts from. The other emitters below keep the same order.
    record("emitHeader " + num(raw) + " " + quoted(lineText));
    DocExportMetaEmission::emitHeader(raw);
}
void TraceExport::emitPart(int raw)
{
    record("emitPart " + num(raw) + " " + quoted(lineText));
    DocExportMetaEmission::emitPart(raw);
}
void TraceExport::emitTitle(int raw)
{
    record("emitTitle " + num(raw) + " " + quoted(lineText));
    DocExportMetaEmission::emitTitle(raw);
}
void TraceExport::emitParagraph(int raw, int recordType, int word1, int word2)
{
    // word1 and word2 are passed on but not logged, so two calls that differ only in them give
    // equal entries.
    record("emitParagraph " + num(raw) + " " + num(recordType) + " " + quoted(lineText));
    DocExportMetaEmission::emitParagraph(raw, recordType, word1, word2);
}
void TraceExport::emitTableLine(int code, int raw)
{
    record("emitTableLine " + num(code) + " " + num(raw) + " " + quoted(lineText));
    DocExportMetaEmission::emitTableLine(code, raw);
}

} // namespace tamrin
