#pragma once
// The option rewrite rules of the SGML writer. REP_ENGINEER turns an option
// naming the engineer into the representative forms of the client
// organisation (a departmental option first, then the public one);
// CLEAN_OPTION turns an empty option that follows another empty option or a
// real option of the same group into a soft filler. OptionTracking keeps
// what the rules look back on while a tree is written.
#include <string>
#include <string_view>

namespace tamrin {

// REP_ENGINEER's verdict on one option text (OEM bytes, at most 60).
struct EngineerRewrite {
    enum Kind { NotCandidate, NoMatch, Match } kind = NotCandidate;
    std::string departmental; // the departmental option's text
    std::string replacement;  // the public option's text
};
EngineerRewrite matchEngineerOption(std::string_view text);

// True when an option text already names the departmental representative.
bool isDepartmentalOption(std::string_view text);

// The words that join options ("and", "or", ...): an empty option after one
// is where the writer fills in.
bool isOptionConnector(std::string_view text);

class OptionTracking {
public:
    enum class EmptyVerdict { Keep, DoubleEmpty, AfterOption };

    // An action or options element starts (group: its action depth).
    void takeOption(int element, int group);
    // An empty option was written.
    void takeEmpty(int group);
    // A text run: inside an option it is the group's last text (and may mark
    // the group as holding a departmental option); outside, it ends the group.
    void noteText(std::string_view text, bool insideOption);
    // What CLEAN_OPTION does with an empty option of this group.
    EmptyVerdict verdictForEmpty(int group) const;

    bool departmental() const { return departmental_; }
    void setDepartmental() { departmental_ = true; }
    const std::string& lastText() const { return lastText_; }

private:
    int element_ = 0;
    int group_ = -1;
    std::string lastText_;
    bool departmental_ = false;
};

} // namespace tamrin
