// The editor program's command interpreter: protocol lines as the program
// sends them (POKE settings, EXEC commands, advise links, answers) handed to
// the editor's service one by one, with the events they queue run after
// each. Whatever the values say, the files it opens and the PDFs it prints
// are the work folder's: a file specification picks one of its entries (a
// section, a print series, a missing file, a folder).
#include "editor/service/EditorService.h"
#include "platform/MessageLine.h"
#include "platform/testing/TempFolder.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamrin;

namespace {

const tamrin::testing::TempFolder& workFolder()
{
    static const tamrin::testing::TempFolder folder("tamrin-fuzz-editor-commands"); // removed when the run ends
    static const bool made = [] {
        std::filesystem::create_directories(folder.path("folder.spd"));
        return true;
    }();
    (void)made;
    return folder;
}

// The files are written again for each input: a command may have changed them.
void writeFiles(const tamrin::testing::TempFolder& folder)
{
    folder.write("section.spd", "\x01PART 1 GENERAL\r\n\x02" "1.1 Scope\r\n\x03Doors and frames.\r\n");
    folder.write("series.ser", std::string("\x03\0\0\0\x10\0\0\0\0\0\0\0\x16\0\0\0\0One\r\n\x01Two\r\nA**\r\n", 33));
}

std::string pickFile(const tamrin::testing::TempFolder& folder, const std::string& value)
{
    static const char* const kNames[] = {"section.spd", "series.ser", "missing.spd", "folder.spd"};
    return folder.path(kNames[value.empty() ? 0 : static_cast<unsigned char>(value[0]) % 4]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_editor_commands";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    const auto& folder = workFolder();
    writeFiles(folder);
    const std::string pdf = folder.path("printed.pdf");

    {
        EditorService service(0x2045, size % 2 == 1, "token");
        service.askSaveChanges = [](bool) { return EditorWindow::Choice::Discard; };
        service.adviseTimeoutMs = 0;
        // Never a real printer: prints go to the PDF in the work folder.
        emit service.server().message({"POKE", "0", "/SETFILENAME", pdf});

        MessageLineReader reader;
        reader.append(std::string_view(reinterpret_cast<const char*>(data), size));
        MessageFields fields;
        for (int n = 0; n < 64 && reader.next(fields) == MessageLineReader::Result::Message; ++n) {
            if (fields.size() == 4 && fields[0] == "POKE" && fields[2] == "/SETFILESPEC")
                fields[3] = pickFile(folder, fields[3]);
            if (fields.size() == 4 && fields[0] == "POKE" && fields[2] == "/SETFILENAME")
                fields[3] = pdf;
            emit service.server().message(fields);
            QCoreApplication::processEvents();
        }
        if (service.window())
            service.window()->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::remove(pdf);
    return 0;
}
