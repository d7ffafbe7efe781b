#pragma once
// Prints an outside document's data file by the program that knows its kind:
// PDF and PostScript through the print spooler ("lp"), word-processor
// documents (RTF, Word, OpenDocument) through LibreOffice without a window.
// Both are started by absolute path with an argument list; a file of any
// other kind is refused, never handed to whatever the desktop associates.
#include "shell/bridge/EditorBridgeLinks.h"

#include <string>
#include <vector>

namespace tamrin {

enum class PrintableKind { None, Spooled, WordProcessor };

// The kind of a file from its first bytes.
PrintableKind printableKindOf(std::string_view head);

class SystemFilePrinter : public FilePrinter {
public:
    // Folders searched for "lp" and "soffice"; the usual system ones by default.
    explicit SystemFilePrinter(std::vector<std::string> folders = {"/usr/bin", "/bin", "/usr/local/bin"});
    std::string print(const std::string& path) override;

private:
    std::vector<std::string> folders_;
};

} // namespace tamrin
