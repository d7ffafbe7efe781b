// A word-processor document imported through the converter, with the
// converter's output taken from the input: a stand-in for LibreOffice writes
// the input as the RTF and as the text of the conversion, so the import
// reads whatever bytes a converter may give back (the RTF for the page
// header, the text cut into body paragraphs). The document itself is a Word
// file, old or zipped, as the input's first byte picks.
#include "platform/testing/TempFolder.h"
#include "fuzz/ImportedListCheck.h"
#include "store/import/DocImprt.h"
#include "store/import/WordImportMeta.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamrin;

namespace {

const tamrin::testing::TempFolder& workFolder()
{
    static const tamrin::testing::TempFolder folder("tamrin-fuzz-converted"); // removed when the run ends
    static const bool made = [] {
        // Writes the converted bytes where LibreOffice would: OUTDIR/NAME.EXT.
        const std::string script = "#!/bin/sh\n"
                                   "while [ $# -gt 1 ]; do\n"
                                   "  case $1 in --outdir) out=$2; shift ;; --convert-to) to=${2%%:*}; shift ;; esac\n"
                                   "  shift\n"
                                   "done\n"
                                   "name=$(basename \"$1\")\n"
                                   "exec cp '" + folder.path("converted") + "' \"$out/${name%.*}.$to\"\n";
        ::chmod(folder.write("soffice", script).c_str(), 0700);
        // An old Word file with its summary stream, and a zipped one.
        std::string word97("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        for (char c : std::string("\x05SummaryInformation")) {
            word97 += c;
            word97 += '\0';
        }
        folder.write("old.doc", word97 + std::string(512, '\0'));
        folder.write("zipped.docx", std::string("PK\x03\x04", 4) + std::string(26, '\0') + "word/document.xml");
        return true;
    }();
    (void)made;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto& folder = workFolder();
    folder.write("converted", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const std::string document = folder.path(data[0] % 2 ? "zipped.docx" : "old.doc");
    DocImprt doc{DocumentConverter(folder.path("soffice"))};
    WordImportMeta meta(data[0] >> 1 & 1, data[0] >> 2 & 1, 1 + (data[0] >> 3 & 1), document, doc);
    const int result = meta.importDocument();
    fuzzing::checkImportedList(meta, result);
    return 0;
}
