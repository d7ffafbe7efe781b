/*
 * Carries one editing session from its index file to its end: readIndexFile fills the fields and
 * logs them, the title supplies the short name for the save question, and the answer is kept in
 * saved. The destructor removes the index file.
 */
#include "shell/bridge/CTamrinDoc.h"

#include "platform/Services.h"
#include "projectview/editing/EditIndexFile.h"
#include "shell/bridge/EditorBridgeLinks.h"

#include <algorithm>
#include <cstdio>

namespace tamrin {

CTamrinDoc::CTamrinDoc(QObject* parent) : QObject(parent) { code = latestCodenum = firstCodenum = 0xFFFF; }

CTamrinDoc::~CTamrinDoc()
{
    if (!indexPath.empty() && !removeEditIndexFile(indexPath))
        log().write("RixDoc: the index file '" + indexPath + "' could not be removed.");
}

bool CTamrinDoc::readIndexFile(const std::string& path)
{
    // Kept before the file is read, so the destructor removes a file that could not be decoded as
    // well.
    indexPath = path;
    std::string error;
    const std::optional<EditIndexLine> line = readEditIndexFile(path, error);
    if (!line) {
        notifier().show(Severity::Warning, "RixDoc: Unable to decode temporary index file name.");
        log().write("RixDoc: " + error);
        return false;
    }
    code = latestCodenum = line->codenum;
    editorKind = line->kind;
    runMode = line->runMode;
    french = line->french;
    bufferLength = line->bufferLength;
    // Only these kinds carry a path; for the others dataPath is emptied. PrintApp has a path but
    // never sets holdsWorkingFile.
    const bool fileKind = editorKind == EditorKind::Program || editorKind == EditorKind::Library ||
                          editorKind == EditorKind::PrintApp;
    dataPath = fileKind ? line->path : std::string();
    // The editor works on the file until it reports an end.
    holdsWorkingFile = (editorKind == EditorKind::Program || editorKind == EditorKind::Library) && !dataPath.empty();

    char head[32];
    std::snprintf(head, sizeof head, "%8.8d", static_cast<int>(code));
    std::string text = std::string("RixDoc: codenum=") + head + " editor='" + std::string(editorKindWord(editorKind)) +
                       "' runmode='" + std::string(runModeWord(runMode)) + "' lang='" + std::string(languageWord(french)) +
                       "'";
    text += fileKind ? " path='" + line->path + "' (from '" + path + "')"
                     : " (from '" + path + "') buflen=" + std::to_string(bufferLength);
    log().write(text);
    return true;
}

std::string CTamrinDoc::shortName() const
{
    // A number written in pairs ("03 11 00") holds blanks of its own: cutting
    // at the first blank would name another section.
    if (const std::size_t end = title_.find(kSessionTitleJoin); end != std::string::npos)
        return title_.substr(0, std::min<std::size_t>(end, 17));
    // The search starts at index 4, so an early blank does not cut the name: "AB CD EF" gives "AB
    // CD".
    std::string name = title_.substr(0, 17);
    if (const std::size_t blank = name.find(' ', 4); blank != std::string::npos)
        name.resize(blank);
    return name;
}

bool CTamrinDoc::saveModified(SessionSavePrompt& prompt)
{
    // Only a question: no file is made for the name it shows.
    const Answer answer = prompt.askSave(shortName());
    // No leaves saved as it was and still returns true, so the close goes on without keeping the
    // edit. A caller must read saved as well as the result to tell Yes from No.
    if (answer == Answer::Yes)
        saved = 1;
    return answer != Answer::Cancel;
}

} // namespace tamrin
