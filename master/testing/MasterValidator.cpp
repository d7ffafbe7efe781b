/*
 * Runs onsgmls as a child process and returns its output and exit code; with no program path or a
 * failed start, started stays false.
 */
#include "master/testing/MasterValidator.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tamrin::testing {

std::string onsgmlsPath() { return TAMRIN_ONSGMLS; }

std::string masterCatalogPath() { return TAMRIN_SGML_CATALOG; }

ValidationResult validateMaster(const std::string& file)
{
    ValidationResult r;
    if (onsgmlsPath().empty()) return r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString(onsgmlsPath()),
            {"-s", "-c", QString::fromStdString(masterCatalogPath()), QString::fromStdString(file)});
    if (!p.waitForStarted()) return r;
    r.started = true;
    // -1 waits without limit; the default gives up after 30 seconds.
    p.waitForFinished(-1);
    r.output = p.readAll().toStdString();
    // After a crash exitCode() means nothing, so -1 is reported.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

} // namespace tamrin::testing
