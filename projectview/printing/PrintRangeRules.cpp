/*
 * Turns the print dialog's form into control states, keeps dependent choices consistent when a
 * batch mode or section choice changes, and copies the final entry into an EditRequest. The
 * functions share no state beyond the form or request passed to them, so printRangeLive has to be
 * called again after a choice to get fresh states.
 */
#include "projectview/printing/PrintRangeRules.h"

#include "store/project/EditRequest.h"

#include <algorithm>
#include <charconv>

namespace tamrin {
namespace {

// Reads the leading digits: "12a" gives 12, text that does not start with a number (a leading
// blank included) gives 0, and a number too large for int gives 999, or 0 when negative.
int pageOf(const std::string& text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return text.empty() || text[0] == '-' ? 0 : 999;
    if (ec != std::errc() || end == text.data())
        return 0;
    return std::clamp(value, 0, 999);
}

} // namespace

PrintRangeLive printRangeLive(const PrintRangeForm& form)
{
    PrintRangeLive live;
    const bool structured = form.choice == 3;
    const bool division = form.language == 4;
    for (bool& on : live.modes)
        on = form.withOptions;
    for (bool& on : live.choices)
        on = form.withOptions;
    live.modes[1] = live.modes[1] && !structured;
    live.modes[2] = live.modes[2] && !structured && !division;
    live.choices[2] = live.choices[2] && !division;
    live.separatorPages = form.withOptions;
    live.contents = form.withOptions && !structured;
    // From here on the states do not depend on withOptions.
    live.externals = form.mode == 2 && !structured;
    live.pause = form.mode != 1;
    live.infoLines = structured;
    return live;
}

void choosePrintMode(PrintRangeForm& form, int mode)
{
    form.mode = mode;
    if (mode != 2)
        form.externals = false;
}

void choosePrintChoice(PrintRangeForm& form, int choice)
{
    form.choice = choice;
    if (choice == 3) {
        form.contents = false;
        form.externals = false;
        form.mode = 1;
    }
    // Passing the mode through again clears externals whenever it is not 2.
    choosePrintMode(form, form.mode);
}

std::string printRangeCaption(const std::string& caption, int language, bool frenchInterface)
{
    if (language != 1 && language != 2)
        return caption;
    if (frenchInterface)
        return caption + (language == 1 ? " en anglais" : " en fran\xE7" "ais");
    const std::string word = language == 1 ? " English " : " French ";
    // The language word takes the place of the first blank: "Print Sections" becomes "Print
    // English Sections", and "Print" becomes "Print English".
    const auto blank = caption.find(' ');
    if (blank == std::string::npos)
        return caption + word.substr(0, word.size() - 1);
    return caption.substr(0, blank) + word + caption.substr(blank + 1);
}

void applyPrintRange(const PrintRangeEntry& entry, bool withOptions, EditRequest& request)
{
    request.fromPage = entry.allPages ? 1 : pageOf(entry.from);
    request.toPage = entry.allPages ? 999 : pageOf(entry.to);
    request.pauseSeconds = entry.pause >= 0 && entry.pause <= 9 ? entry.pause : 0;
    request.floatingFooter = entry.floatingFooter ? 1 : 0;
    request.separatorPages = withOptions && entry.separatorPages ? 1 : 0;
}

} // namespace tamrin
