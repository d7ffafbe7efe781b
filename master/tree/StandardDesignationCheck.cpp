/*
 * Finds which organisation and prefix form a standard's designation belongs to, then passes the
 * resulting code to formatStandardNumber. Success means that call returned zero or more; an empty
 * or overlong text fails earlier, with out already cleared.
 */
#include "master/tree/StandardDesignationCheck.h"

#include "master/parser/AsciiCase.h"
#include "platform/AsciiNoCase.h"
#include "sectiontext/standards/StandardDesignation.h"
#include "sectiontext/standards/StandardsOrgTable.h"

namespace tamrin {

namespace {

StandardOrgCode identify(std::string_view text, std::string_view idref)
{
    for (int row = 0; row < StandardsOrgTable::kRowCount; ++row) {
        const StandardsOrgRow& r = StandardsOrgTable::row(row);
        for (int m = 0; m < 4; ++m) {
            const StandardsOrgMember& member = r.members[static_cast<std::size_t>(m)];
            if (member.orgClass < 0 || member.name.empty() || !startsWithNoCase(idref, member.name)) continue;
            for (int f = 0; f < 4; ++f) {
                const std::string_view form = member.forms[static_cast<std::size_t>(f)];
                if (form.empty()) break;
                if (startsWithNoCase(text, form)) return StandardOrgCode::make(row, m, f);
            }
            // The first member whose name begins the IDREF settles the search. When none of its
            // forms begins the text, the code is 0 and later rows are not tried, so row order
            // matters.
            return StandardOrgCode{0};
        }
    }
    return StandardOrgCode{0};
}

} // namespace

bool checkStandardDesignation(std::string& out, std::string_view text, std::string_view idref)
{
    out.clear();
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxDesignationLength)) return false;
    return formatStandardNumber(out, text, identify(text, idref)) >= 0;
}

} // namespace tamrin
