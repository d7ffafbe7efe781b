// Edits kept for recovery: the note beside each working file, the move of an
// edit whose editor no longer answers into the recovery folder, and the way
// back of a kept edit as a new version of its section.
#include "store/project/RixPIO.h"

#include "platform/IniDocument.h"
#include "platform/RecoveryFolder.h"
#include "platform/WriteAll.h"
#include "store/project/WorkingFile.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace tamrin {

void RixPIOCore::writeRecoveryNote(codenum code, const std::string& workingPath)
{
    IniDocument note;
    note.set("Edit", "Project", projectPath(codeSlot(code)));
    note.set("Edit", "Section", getSectionNumberText(code));
    note.set("Edit", "Made", std::to_string(static_cast<long long>(std::time(nullptr))));
    const std::string path = recoveryNotePath(workingPath);
    // Beside the working file in the private folder: a note that cannot be
    // written only means the edit is offered back without its names.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeAllToFd(fd, note.serialize());
    ::close(fd);
}

std::string RixPIOCore::keepEditInRecovery(codenum code)
{
    if (!isSlotInUse(codeSlot(code)))
        return {};
    OpenSection& open = openState(code);
    if (!open.text || !open.textIsWorkingFile)
        return {};
    const std::string kept = keepWorkingFileOfOpenEdit(*open.text);
    freeOpenSectionBuffers(code, false);
    endEditingLevel(code, "keepEditInRecovery - reset SectAttr.Level");
    return kept;
}

StoreError RixPIOCore::storeRecoveredEdit(codenum code, std::string_view bytes, int numberFormat, codenum& fresh)
{
    fresh = kNoSection;
    if (!isValidCode(code))
        return err::BadSlot;
    if (bytes.empty())
        return err::ShortRead;
    const int language = (getSectionRecord(code).format.flags & FormatSettings::kFrench) ? 1 : 0;
    // The kept text comes back the way an editor's save does: through a
    // working file of the section, taken back as a new version.
    std::string path;
    if (const StoreError e = createSectionEditFile(code, path, language, numberFormat))
        return e;
    OpenSection& open = openState(code);
    if (const WorkingFileProblem problem = rewriteWorkingFile(path, open.workingFile, bytes); problem.code) {
        // Cleanup on a failure path: the rewrite error is what the caller hears.
        (void)discardSection(code);
        return problem.code;
    }
    const StoreError rc = closeSection(code, fresh, false, false);
    if (rc != err::Ok && isSectionOpen(code))
        // Cleanup on a failure path: rc is what the caller hears.
        (void)discardSection(code);
    return rc;
}

codenum RixPIOCore::findRecoveredSection(int slot, const std::string& number)
{
    codenum found = kNoSection;
    if (!isSlotInUse(slot) || number.empty())
        return found;
    const SectAttrFilter all = SectAttrFilter::all();
    for (codenum c = findFirstSection(slot, true, all); !isNoSection(c); c = findNextSection(c, true, all))
        if (getSectionNumberText(c) == number)
            found = c;
    return found;
}

} // namespace tamrin
