// Find, and find and replace, over a project's stored sections with the
// search and replacement texts the writer typed: the run's report is one
// HTML page that runs no script, every section it releases is closed, and a
// replace stores new versions that read back. The input is three option
// bytes, the find text up to a line feed, the replacement up to the next,
// then sections as in ScratchProject.h.
#include "ScratchProject.h"
#include "platform/FixedField.h"
#include "projectview/rewrites/FindInProject.h"
#include "store/undo/CodenumArray.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tamrin;

namespace {

std::string_view takeLine(std::string_view& rest)
{
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return line;
}

// Option words hold 1 (off) or 2 (on).
std::int32_t onOff(unsigned bits, int bit) { return bits >> bit & 1 ? 2 : 1; }

FindTextSettings settingsOf(const std::uint8_t* options, std::string_view find, std::string_view replace)
{
    FindTextSettings s;
    s.replace = options[0] & 1;
    s.matchCase = onOff(options[0], 1);
    s.matchSpace = onOff(options[0], 2);
    s.wholeWords = onOff(options[0], 3);
    s.inBrackets = onOff(options[0], 4);
    s.aloneInBrackets = onOff(options[0], 5);
    s.caseFormsApart = onOff(options[0], 6);
    s.keepCase = options[0] >> 7;
    s.listEverySection = onOff(options[1], 0);
    s.showLineText = onOff(options[1], 1);
    s.logToMessageWindow = options[1] >> 2 & 1;
    s.privatePublicFilter = options[1] >> 3 & 3;
    s.partMask = options[1] >> 4;
    s.kindMask = options[2];
    copyToField(s.findText, find);
    copyToField(s.replaceText, replace);
    return s;
}

// The message window, counting what it is given.
class CountingLog final : public FindRunLog {
public:
    bool open() override { return true; }
    int lineCount() override { return lines_; }
    void newLine() override { ++lines_; }
    void write(std::string_view, bool, bool) override { ++lines_; }

private:
    int lines_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > 200000)
        return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::string_view find = takeLine(rest);
    const std::string_view replacement = takeLine(rest);
    const FindTextSettings settings = settingsOf(data, find, replacement);
    const std::vector<fuzzing::InputSection> sections = fuzzing::readInputSections(rest, 6);

    fuzzing::ScratchStore scratch;
    RixPIO& store = scratch.store;
    int slot = 0;
    // A project in the private folder; discarding it removes the file.
    if (store.createProject(3, slot, data[2] & 1, 1, false, {}, true) != err::Ok)
        return 0;
    copyToField(store.slot(slot).header->name, "Harbour Library");
    const std::vector<codenum> codes = fuzzing::addInputSections(store, slot, sections, data[1] >> 6 & 1);
    CodenumArray array(codes.size());
    for (const codenum c : codes)
        array.add(c);

    CountingLog log;
    const int language = 1 + data[2] % 3;
    const FindRunResult result =
        findTextInProject({store, &scratch.checkpoints, nullptr, &log}, slot, array, static_cast<int>(codes.size()),
                          settings, language, data[1] >> 7);
    if (result.showReport())
        fuzzing::checkedPage(result.report);
    else if (!result.report.empty())
        std::abort(); // a run that failed shows nothing
    if (result.sectionsStored > (settings.replace ? result.sectionsWithHits : 0))
        std::abort(); // only a replace stores, and only where it found the text
    for (const codenum c : codes) {
        if (store.isSectionOpen(c))
            std::abort(); // the run releases every section it read
        codenum current = c;
        if (store.currentVersion(c, current) && current != c) {
            // A stored replacement reads back.
            if (store.ZopenSection(current, 0, false, 0, false, true, nullptr, false) != err::Ok)
                std::abort();
            (void)store.resetSection(current);
        }
    }
    (void)store.discardProject(slot);
    return 0;
}
