// rixedit <index file>: the section editor as a program. Started by the
// program for an editing session, it serves the session's socket in the
// folder named by TAMRIN_EDITOR_SERVICE and takes only the peer that presents
// TAMRIN_EDITOR_TOKEN; the token comes through the environment, never the
// command line, which other users can read. Without a service it simply
// edits the index file's section.
#include "editor/service/EditorService.h"
#include "editor/window/EditorWindow.h"
#include "platform/CodePage1252.h"
#include "sectiontext/util/EditIndexLine.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string takeEnvironment(const char* name)
{
    const char* v = std::getenv(name);
    std::string value = v ? v : "";
    // Programs the editor starts need not see it.
    ::unsetenv(name);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tamrin;
    const std::string service = takeEnvironment("TAMRIN_EDITOR_SERVICE");
    const std::string token = takeEnvironment("TAMRIN_EDITOR_TOKEN");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: rixedit <index file>\n");
        return 2;
    }
    std::string error;
    const std::optional<EditIndexLine> index = readEditIndexFile(argv[1], error);
    if (!index) {
        std::fprintf(stderr, "rixedit: %s: %s\n", argv[1], error.c_str());
        return 1;
    }

    if (service.empty() || token.empty()) {
        EditorSettings settings;
        settings.codenum = index->codenum;
        settings.french = index->french;
        EditorWindow window(settings, nullptr);
        QString reason;
        if (!window.openFile(QString::fromStdString(index->path), reason)) {
            std::fprintf(stderr, "rixedit: %s\n", reason.toLocal8Bit().constData());
            return 1;
        }
        window.show();
        return app.exec();
    }

    EditorService editor(index->codenum, index->french, token);
    if (!editor.listen(service, error)) {
        std::fprintf(stderr, "rixedit: cannot serve the session: %s\n", error.c_str());
        return 1;
    }
    QObject::connect(&editor, &EditorService::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
