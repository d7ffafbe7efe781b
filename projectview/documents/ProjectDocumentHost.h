#pragma once
// What a project document asks of the windows around it: the Save As file
// dialog, closing a section's editing document, and opening the projects a
// project links to. The shell implements it; tests fake it.
#include "store/project/Codenum.h"

#include <optional>
#include <string>

namespace tamrin {

class ProjectDocumentHost {
public:
    virtual ~ProjectDocumentHost() = default;
    // The file name the user chose, starting from proposed; none when cancelled.
    virtual std::optional<std::string> askSavePath(const std::string& proposed) = 0;
    virtual void closeEditingDocument(codenum code) = 0;
    virtual void openLinkedProjects(int slot) = 0;
};

} // namespace tamrin
