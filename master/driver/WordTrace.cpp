/*
 * Builds the trace one run at a time: lineOpen_ remembers between calls whether the current line
 * has content, so a paragraph may arrive in several writes and is finished by the one with end
 * set. The text can also go into a temporary file that is handed to the text window.
 */
#include "master/driver/WordTrace.h"

#include "master/tree/Para.h"
#include "platform/PrivateTemp.h"
#include "platform/Services.h"
#include "platform/WriteAll.h"

#include <cstdio>
#include <unistd.h>

namespace tamrin {

std::string_view wordKindLabel(int kind)
{
    static constexpr std::string_view labels[] = {"          ", "NEWLINE   ", "PART      ", "PARA      ", "SUBPARA   ",
                                                  "SPEC NOTE ", "SECTN TOPL", "HDR PRJNAM", "HDR TITLE ", "HDR NUMBER",
                                                  "HDR DATE  ", "HDR PAGENO", "TABLE     ", "TBL ENTRY "};
    return kind >= 0 && kind <= 13 ? labels[kind] : labels[0];
}

void WordTrace::write(const NumberingRecord* style, const char* text, int end)
{
    std::string& out = *out_;
    // A style of kind 0 is labelled just at the start of a line.
    if (style && (!lineOpen_ || style->styleKind != 0)) {
        out += "[";
        out += wordKindLabel(style->styleKind);
        out += "]";
        lineOpen_ = true;
    }
    if (!end && text) {
        char buf[16];
        // Runs inside a paragraph take twelve characters, padded on the left or cut: ab becomes
        // eight blanks and ab in brackets.
        std::snprintf(buf, sizeof buf, "[%10.10s]", text);
        out += buf;
        return;
    }
    if (style && style->styleKind == wordkind::TableEntry) {
        // Also twelve wide for small numbers: body row 3, column 2 gives [BODY  3: 2].
        char buf[32];
        std::snprintf(buf, sizeof buf, "[%s %2d:%2d]", style->bodyRow ? "BODY" : "HEAD", style->row, style->column);
        out += buf;
    } else if (style) {
        out += std::string(12, ' ');
    }
    if (text && *text) {
        out += text;
        lineOpen_ = true;
    }
    if (end && lineOpen_) {
        out += "\r\n";
        lineOpen_ = false;
    }
}

void WordTrace::writeMarked(const NumberingRecord* style, const char* text, int end)
{
    // Set while no line is open, so later runs of the same line keep its start.
    if (!lineOpen_) lineStart_ = out_->size();
    write(style, text, end);
}

bool WordTrace::showText(std::string_view text, std::string_view title)
{
    TempFile f = createTempFile("APIWord", ".txt");
    if (f.fd < 0) return false;
    bool ok = writeAllToFd(f.fd, text);
    ok = ::close(f.fd) == 0 && ok;
    if (!ok) {
        ::unlink(f.path.c_str());
        return false;
    }
    return textWindow().showFile(f.path, title, true);
}

} // namespace tamrin
