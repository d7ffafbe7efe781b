/*
 * Runs LibreOffice on one document and returns the converted bytes in memory. Each conversion gets
 * a fresh work folder holding the profile, the output folder and the program's log, and that
 * folder is deleted once the program has been run, whatever the outcome. The caller learns the
 * result from ok and error; no exception or box is raised here for a failed conversion.
 */
#include "store/import/DocumentConverter.h"

#include "platform/PrivateTemp.h"
#include "platform/Process.h"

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
    // mkdtemp replaces the six X characters in place and creates the folder for this user only, so
    // templ holds the real name afterwards. An empty result means there is no folder to work in.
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
    // An absolute path begins with a slash, so a document named with a leading dash cannot be read
    // as an option, and the child does not depend on the current folder.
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
    const std::vector<std::string> args{"--headless", "--norestore", "--nolockcheck",
                                        "-env:UserInstallation=file://" + work + "/profile",
                                        "--convert-to", filter, "--outdir", work + "/out", document.string()};
    // Its output goes to a file of the work folder: only the start of it is
    // shown, when the conversion fails.
    const std::string log = work + "/output";
    const ProcessOutcome run = runProcess(program_, args, timeLimitMs_, log);
    if (run.state == ProcessOutcome::State::NotStarted || run.state == ProcessOutcome::State::TimedOut) {
        r.timedOut = run.state == ProcessOutcome::State::TimedOut;
        r.error = r.timedOut ? "The conversion of '" + documentPath + "' did not end in time and was stopped."
                             : "The converter could not be started for '" + documentPath + "'.";
        fs::remove_all(work, ec);
        return r;
    }
    const std::string ext = target == "txt" ? "txt" : std::string(target);
    // LibreOffice names its result after the document's base name: "/a/spec.docx" converted to
    // "rtf" is expected as out/spec.rtf in the work folder.
    const fs::path produced = fs::path(work) / "out" / (document.stem().string() + "." + ext);
    std::ifstream in(produced, std::ios::binary);
    // Both are required: a clean exit without a result file counts as a failure as well.
    if (!run.succeeded() || !in) {
        std::string said(400, '\0');
        std::ifstream output(log, std::ios::binary);
        output.read(said.data(), static_cast<std::streamsize>(said.size()));
        said.resize(static_cast<std::size_t>(output.gcount()));
        r.error = "'" + documentPath + "' could not be converted: " + said;
        fs::remove_all(work, ec);
        return r;
    }
    // Makes room for the maximum, then shrinks to what was read. A longer result is cut at the
    // maximum and still reported as ok, so a caller that cares has to compare the size with its
    // limit.
    r.output.resize(maximum);
    in.read(r.output.data(), static_cast<std::streamsize>(maximum));
    r.output.resize(static_cast<std::size_t>(in.gcount()));
    r.ok = true;
    in.close();
    fs::remove_all(work, ec);
    return r;
}

} // namespace tamrin
