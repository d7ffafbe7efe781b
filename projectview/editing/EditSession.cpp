/*
 * Looks up sessions by the different codes they answer to, in a map from code to session. The
 * pointers are not owned, so an entry must be forgotten before its session is destroyed.
 */
#include "projectview/editing/EditSession.h"

namespace tamrin {

void EditSessions::forgetSession(const EditSession* session)
{
    // Searches by value because one session may be registered under several codes.
    std::erase_if(sessions_, [session](const auto& entry) { return entry.second == session; });
}

EditSession* EditSessions::find(codenum code) const
{
    const auto it = sessions_.find(code);
    return it == sessions_.end() ? nullptr : it->second;
}

EditSession* EditSessions::findByAnyCode(codenum code) const
{
    // For a session opened as 10 and since saved as 12, both codes match.
    for (const auto& [key, session] : sessions_)
        if (key == code || session->code == code || session->latestCodenum == code)
            return session;
    return nullptr;
}

EditSession* EditSessions::findByEditorCode(codenum code) const
{
    for (const auto& [key, session] : sessions_)
        if (session->firstCodenum == code || (isNoSection(session->firstCodenum) && session->code == code))
            return session;
    return nullptr;
}

bool EditSessions::holds(const std::string& path) const
{
    for (const auto& [key, session] : sessions_)
        if (session->holdsWorkingFile && !path.empty() && session->dataPath == path)
            return true;
    return false;
}

std::vector<EditSession*> EditSessions::all() const
{
    std::vector<EditSession*> out;
    // Sessions come in code order, one registered under two codes twice.
    for (const auto& [key, session] : sessions_)
        out.push_back(session);
    return out;
}

} // namespace tamrin
