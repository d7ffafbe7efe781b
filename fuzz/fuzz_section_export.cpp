// Exporting a project's marked sections to a folder with every export option
// the writer and the Word preferences can set: each file the export counts is
// a plain file in the folder, an RTF file is one balanced group, and an
// export run again over its own files replaces them one for one. The input is
// four option bytes, then sections as in ScratchProject.h.
#include "RtfBraces.h"
#include "ScratchProject.h"
#include "sectiontext/export/SectionExportOptions.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tamrin;

namespace {

SectionExportOptions optionsOf(const std::uint8_t* o)
{
    static constexpr int kTargets[] = {0, 1, 2, 3, 4, 2, 0, 2};
    SectionExportOptions s;
    s.targetKind = kTargets[o[0] & 7];
    s.language = o[0] >> 3 & 1;
    s.filter = o[0] >> 4 & 3;
    s.numberFormat = o[0] >> 6;
    s.headerFormat = o[1] & 1;
    s.headerLines = o[1] >> 1 & 3;
    s.headerUppercase = o[1] >> 3 & 1;
    s.headerBold = o[1] >> 4 & 1;
    s.cscPageLayout = o[1] >> 5 & 1;
    s.cscLayout = (o[1] >> 6) % 3;
    s.partNameBold = o[2] & 1;
    s.partNameUnderlined = o[2] >> 1 & 1;
    s.articleBold = o[2] >> 2 & 1;
    s.articleUnderlined = o[2] >> 3 & 1;
    s.articleUppercase = o[2] >> 4 & 1;
    s.specNoteBold = o[2] >> 5 & 1;
    s.specNoteUnderlined = o[2] >> 6 & 1;
    s.specNoteHidden = o[2] >> 7;
    s.sendEndOfSection = o[3] & 1;
    s.sendEndOfSectionBold = o[3] >> 1 & 1;
    s.doubleSidedMargins = o[3] >> 2 & 1;
    s.rtfValue1 = o[3] >> 3 & 1;
    s.rtfValue2 = o[3] >> 4 & 1;
    s.fontSource = o[3] >> 5 & 1 ? 2 : 0;
    if (s.cscLayout == 2)
        s.applyCscLayoutPreset();
    return s;
}

// The files in the folder, each a plain file (an RTF one balanced); their count.
int checkedFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.is_symlink())
            std::abort();
        ++files;
        if (entry.path().extension() == ".rtf") {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (text.rfind("{\\rtf", 0) != 0 || !fuzzing::bracesBalanced(text))
                std::abort();
        }
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > 200000)
        return 0;
    const std::vector<fuzzing::InputSection> sections =
        fuzzing::readInputSections(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4), 6);

    fuzzing::ScratchStore scratch;
    RixPIO& store = scratch.store;
    int slot = 0;
    // A project in the private folder; discarding it removes the file.
    if (store.createProject(3, slot, data[0] >> 3 & 1, 1, false, {}, true) != err::Ok)
        return 0;
    for (const codenum c : fuzzing::addInputSections(store, slot, sections, data[3] >> 6 & 1))
        store.markSection(c, 0, true);

    const testing::TempFolder folder("tamrin-fuzz-export");
    SectionExportOptions options = optionsOf(data);
    const int filter = data[3] >> 6 & 3;
    int exported = 0, removed = 0, other = 0;
    if (store.exportAllSections(slot, folder.path() + "/", exported, removed, other, options, filter, false) ==
        err::Ok) {
        if (checkedFiles(folder.path()) != exported)
            std::abort(); // every file counted was written, and only those
        // Again, replacing what the first run wrote: the same files.
        int again = 0;
        if (store.exportAllSections(slot, folder.path() + "/", again, removed, other, options, filter, true) ==
                err::Ok &&
            (again != exported || checkedFiles(folder.path()) != exported))
            std::abort();
    } else {
        checkedFiles(folder.path());
    }
    (void)store.discardProject(slot);
    return 0;
}
