// A master read from disk with the entity files it names beside it, as the
// Add Sections head read, the tag reader's token listing and the master
// parser's event listing take it. The input is the master; bytes after its
// first NUL become the entity file "ent\part.sgm". Beside it lie entity
// files, a FIFO, a folder, links out of the folder, to the master itself and
// to themselves, so a master naming them must be refused or read within
// bounds, never hang.
#include "master/driver/ParserListing.h"
#include "master/parser/SGMLParser.h"
#include "platform/testing/TempFolder.h"
#include "sectiontext/tagreader/TagServr.h"
#include "sectiontext/tagreader/TagTokenDump.h"
#include "store/headers/HDRUtils.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamrin;

namespace {

const tamrin::testing::TempFolder& workFolder()
{
    static const tamrin::testing::TempFolder folder("tamrin-fuzz-master-files"); // removed when the run ends
    static const bool made = [] {
        namespace fs = std::filesystem;
        fs::create_directories(folder.path("m/ent/dir.sgm"));
        folder.write("outside.sgm", "<p>Outside the master's folder.</p>\n");
        folder.write("m/ent/one.sgm", "<sect id=\"one\">\n&e2;\n</sect>\n");
        folder.write("m/ent/two.sgm", "<p>Level three.</p>\n&e3;\n<p>Still level three.</p>\n");
        folder.write("m/ent/three.sgm", "<p>A fourth level is never read.</p>\n");
        folder.write("m/ent/with blank.sgm", "<p>A quoted path may hold a blank.</p>\n");
        folder.write("m/ent/empty.sgm", "");
        ::mkfifo(folder.path("m/ent/fifo.sgm").c_str(), 0600);
        fs::create_symlink("../../outside.sgm", folder.path("m/ent/up.sgm"));
        fs::create_symlink("../master.sgm", folder.path("m/ent/self.sgm"));
        fs::create_symlink("loop.sgm", folder.path("m/ent/loop.sgm"));
        return true;
    }();
    (void)made;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& folder = workFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = bytes.find('\0');
    const std::string master = folder.write("m/master.sgm", bytes.substr(0, nul));
    folder.write("m/ent/part.sgm", nul == std::string::npos ? std::string() : bytes.substr(nul + 1));

    // Small bounds on the entity files read and the references followed, so
    // the listing's own bound below holds however often the master names them.
    constexpr std::size_t kEntityBytes = 1 << 16;
    constexpr std::size_t kEntityReferences = 256;
    TagServr reader;
    reader.setMaxEntityBytes(kEntityBytes);
    reader.setMaxEntityReferences(kEntityReferences);
    reader.setInputFile(master);
    const std::string tokens = reader.openDocument(true) ? dumpTagTokens(reader, size % 2 == 1) : std::string();
    if (tokens.size() > 64 * (size + kEntityBytes) + 512 * kEntityReferences + 65536)
        std::abort(); // the listing grows with what was read, never without end

    SGMLParser parser;
    parser.log().setSink([](std::string_view) {});
    parser.openFile(master);
    if (parser.startInput())
        listEvents(parser);
    parser.closeInputs();

    HDRUtils engine;
    engine.language = size % 3;
    engine.readSectionFileHeader(master, false, nullptr);
    return 0;
}
