#pragma once
// The output lines of one element of an export, with the element's number and
// its text noted from the lines as they are made (used by the reports).
#include "sectiontext/meta/DEList.h"

#include <string>
#include <string_view>

namespace tamrin {

class DocStrs : public DEList {
public:
    DocStrs(int elementCode, unsigned char french);

    // Empty again, for another element: the room the lines took is kept.
    void restart(int elementCode, unsigned char french);

    // Notes one finished output line by the element's type.
    void noteLine(std::string_view line);
    std::string_view number() const;

    int type;
    unsigned char french;
    int elementCode;
    int contentClass = 0;
    char elementNumber[16] = {};
    std::string bodyText;
    int firstLineDone = 0;

private:
    void noteNumberedLine(std::string_view line, bool skipLeadingTag);
    void appendContinuation(std::string_view line);
};

} // namespace tamrin
