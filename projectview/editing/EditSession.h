#pragma once
// What the project view knows of an editing session: the section it was
// opened for, the latest version a save made, and whether it still holds the
// working file it handed to its editor. The editor bridge makes sessions;
// the registry finds them by section for the project view and the main frame.
#include "store/project/Codenum.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// A session is titled by its section's number, this, and the project's path.
inline constexpr std::string_view kSessionTitleJoin = " of Project ";

class EditSession {
public:
    virtual ~EditSession() = default;

    codenum code = kNoSection;          // the section as opened
    codenum latestCodenum = kNoSection; // moved on by every save that keeps the section open
    codenum firstCodenum = kNoSection;  // the code the editor knows, once a save moved latestCodenum
    std::string dataPath;               // the working file handed to the editor; empty for none
    // Until the editor reports a save-and-close, a discard or its close, the
    // working file is the editor's and the store must not delete it.
    bool holdsWorkingFile = false;

    // Asks the session's views to send their window position to the editor.
    virtual void updateViews() {}
    virtual void setTitle(const std::string& /*title*/) {}
};

class EditSessions {
public:
    void add(codenum code, EditSession* session) { sessions_[code] = session; }
    void forget(codenum code) { sessions_.erase(code); }
    // Forgets every entry naming session (when the session object goes away).
    void forgetSession(const EditSession* session);
    // The session registered for code, or null.
    EditSession* find(codenum code) const;
    // The session whose opened or latest code is code (closing), or null.
    EditSession* findByAnyCode(codenum code) const;
    // The session an editor report names: its code is the one the editor
    // was given, which a save may have made an old version.
    EditSession* findByEditorCode(codenum code) const;
    bool holds(const std::string& path) const;
    std::vector<EditSession*> all() const;

private:
    std::map<codenum, EditSession*> sessions_;
};

} // namespace tamrin
