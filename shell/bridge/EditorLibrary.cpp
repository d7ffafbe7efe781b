/*
 * Loads the section-editor library on demand and passes commands to its single entry point. An
 * open checks the file, frees an older copy if an editor has closed since, loads and resolves what
 * is missing, then calls the entry with the caller's record. The loaded library and its entry
 * pointer are set and cleared together, so a loaded library means the pointer can be called. Two
 * flags steer the rest: one asks for a fresh load at the next open, the other turns callbacks away
 * after the shut-down until the next open.
 */
#include "shell/bridge/EditorLibrary.h"

#include "platform/Services.h"
#include "platform/CodePage1252Qt.h"

#include <QCoreApplication>
#include <QLibrary>

#include <sys/stat.h>

#include <cstring>

namespace tamrin {

EditorLibrary& EditorLibrary::instance()
{
    static EditorLibrary library;
    return library;
}

EditorLibrary::EditorLibrary() = default;
EditorLibrary::~EditorLibrary() = default;

// The default path is rebuilt into one static string at each call, so a caller that keeps the text
// must copy it, as open() does.
const std::string& EditorLibrary::path() const
{
    static std::string fallback;
    if (!path_.empty())
        return path_;
    fallback = QCoreApplication::applicationDirPath().toStdString() + "/libscrivo.so";
    return fallback;
}

bool EditorLibrary::loaded() const { return library_ && library_->isLoaded(); }

void EditorLibrary::unload()
{
    if (library_)
        library_->unload();
    // Destroying a QLibrary does not unload it, hence the explicit unload first. The entry pointer
    // goes too, since it would point into unmapped code.
    library_.reset();
    entry_ = nullptr;
}

EditorLibrary::Result EditorLibrary::open(EdiIFace& record)
{
    const std::string file = path();
    struct stat st {};
    // A relative name would send the loader through its own search folders. Failing here leaves a
    // loaded copy and the closed flag untouched.
    if (file.empty() || file.front() != '/' || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        notifier().show(Severity::Warning, "Section editor '" + file + "' is not available.");
        return Result::Missing;
    }
    if (loaded() && closed_) {
        closed_ = false;
        unload();
    }
    if (!loaded()) {
        // Held locally until the entry point is found, so a failed load leaves the members empty
        // and the next open tries again.
        auto library = std::make_unique<QLibrary>(QString::fromStdString(file));
        if (!library->load()) {
            notifier().show(Severity::Warning, "Section editor '" + file + "' will not load;\n\tmsg=" +
                                                   qStringToAnsi(library->errorString()));
            return Result::NotLoaded;
        }
        const auto entry = reinterpret_cast<EdiEntryPoint>(library->resolve(EDIIFACE_ENTRY_NAME));
        if (!entry) {
            notifier().show(Severity::Warning, "Section editor '" + file + "' has no entry point " +
                                                   EDIIFACE_ENTRY_NAME + "; it was not used.");
            library->unload();
            return Result::NoEntryPoint;
        }
        library_ = std::move(library);
        entry_ = entry;
    }
    // Cleared before the call because the editor may report back from inside it, and those
    // callbacks must be accepted.
    shutDown_ = false;
    entry_(&record);
    return Result::Called;
}

bool EditorLibrary::closeSection(const EdiIFace& record)
{
    if (!loaded() || shutDown_)
        return false;
    // The command is changed in a copy; the caller's record keeps its own.
    EdiIFace close = record;
    close.command = EDI_COMMAND_CLOSE;
    return entry_(&close) == EDI_RESULT_OK;
}

void EditorLibrary::shutdown()
{
    if (!loaded())
        return;
    EdiIFace record;
    std::memset(&record, 0, sizeof record);
    record.size = sizeof record;
    record.version = EDIIFACE_VERSION;
    record.command = EDI_COMMAND_SHUTDOWN;
    record.codenum = EDI_CODENUM_NONE;
    entry_(&record);
    // Set after the call, so reports made during the shut-down command are still accepted and
    // later ones dropped.
    shutDown_ = true;
    unload();
}

void EditorLibrary::reset()
{
    unload();
    closed_ = false;
    shutDown_ = false;
}

} // namespace tamrin
