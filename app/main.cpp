// The program tamrin: the application shell on a Qt event loop.
#include "shell/application/CTamrinApp.h"
#include "shell/application/DisplayCheck.h"
#include "shell/application/RixCmdLn.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Skipping argv[0] only when argc is above 0 keeps the range valid, and empty, for a caller
    // that passes no arguments at all.
    const tamrin::RixCmdLn line = tamrin::RixCmdLn::parse(std::vector<std::string>(argv + (argc > 0), argv + argc));
    if (line.showUsage || line.showVersion) {
        std::fputs((line.showUsage ? tamrin::RixCmdLn::usageText() : tamrin::RixCmdLn::versionText()).c_str(), stdout);
        return 0;
    }
    // Asked before QApplication is made, because its constructor ends the process when no platform
    // plugin can start.
    if (!tamrin::hasDisplay()) {
        std::fputs(tamrin::noDisplayMessage(), stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamrin");
    tamrin::AppOptions options;
    options.programFileName = argc > 0 ? argv[0] : "tamrin";
    // QApplication holds argc by reference and takes out the options it knows, such as -platform,
    // so only the remaining arguments are passed on.
    for (int i = 1; i < argc; ++i)
        options.parameters.emplace_back(argv[i]);
    tamrin::CTamrinApp tamrinApp(std::move(options));
    if (!tamrinApp.initInstance())
        return 1;
    if (tamrinApp.finishedAtStartup())
        return tamrinApp.exitInstance();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    const int rc = app.exec();
    const int exitRc = tamrinApp.exitInstance();
    // A failing event loop takes precedence: rc 0 with exitRc 3 returns 3, rc 1 with exitRc 3
    // returns 1.
    return rc != 0 ? rc : exitRc;
}
