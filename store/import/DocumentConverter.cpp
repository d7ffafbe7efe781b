#include "store/import/DocumentConverter.h"

#include "platform/PrivateTemp.h"
#include "platform/Process.h"

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <fstream>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

std::string makeWorkFolder()
{
    const std::string& base = privateTempFolder();
    if (base.empty())
        return {};
    std::string templ = base + "/convert-XXXXXX";
    return ::mkdtemp(templ.data()) ? templ : std::string();
}

} // namespace

std::string DocumentConverter::findOffice()
{
    return findProgramIn({"/usr/bin", "/usr/local/bin", "/usr/lib/libreoffice/program", "/opt/libreoffice/program"},
                         "soffice");
}

DocumentConverter::DocumentConverter(std::string program, int timeLimitMs)
    : program_(std::move(program)), timeLimitMs_(timeLimitMs)
{
}

ConversionResult DocumentConverter::convert(const std::string& documentPath, std::string_view target,
                                            std::size_t maximum) const
{
    ConversionResult r;
    if (!available()) {
        r.error = "LibreOffice is not installed: '" + documentPath + "' cannot be converted.";
        return r;
    }
    std::error_code ec;
    const fs::path document = fs::absolute(documentPath, ec);
    const std::string work = makeWorkFolder();
    if (ec || work.empty()) {
        r.error = "No private folder to convert '" + documentPath + "' in.";
        return r;
    }
    // Its own profile: no other LibreOffice instance is reused or disturbed,
    // and its default macro security stays as installed.
    const std::string filter = target == "txt"   ? "txt:Text (encoded):UTF8"
                               : target == "ott" ? "ott:writer8_template"
                                                 : std::string(target);
    QStringList args{"--headless", "--norestore", "--nolockcheck",
                     QString::fromStdString("-env:UserInstallation=file://" + work + "/profile"),
                     "--convert-to", QString::fromStdString(filter), "--outdir", QString::fromStdString(work + "/out"),
                     QString::fromStdString(document.string())};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(program_), args);
    const bool finished = process.waitForStarted(timeLimitMs_) && process.waitForFinished(timeLimitMs_);
    if (!finished) {
        r.timedOut = process.state() != QProcess::NotRunning;
        process.kill();
        process.waitForFinished(5000);
        r.error = r.timedOut ? "The conversion of '" + documentPath + "' did not end in time and was stopped."
                             : "The converter could not be started for '" + documentPath + "'.";
        fs::remove_all(work, ec);
        return r;
    }
    const std::string ext = target == "txt" ? "txt" : std::string(target);
    const fs::path produced = fs::path(work) / "out" / (document.stem().string() + "." + ext);
    std::ifstream in(produced, std::ios::binary);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !in) {
        r.error = "'" + documentPath + "' could not be converted: " +
                  process.readAll().left(400).toStdString();
        fs::remove_all(work, ec);
        return r;
    }
    r.output.resize(maximum);
    in.read(r.output.data(), static_cast<std::streamsize>(maximum));
    r.output.resize(static_cast<std::size_t>(in.gcount()));
    r.ok = true;
    in.close();
    fs::remove_all(work, ec);
    return r;
}

} // namespace tamrin
