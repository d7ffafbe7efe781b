#pragma once
// The kinds of document the program opens, by their resource number: each
// with the name and pattern of its files (the file prompts' filters) and how
// a document of that kind is made new or opened. 129 projects, 132 legacy
// projects, 130 and 131 editing sessions, 133 division titles, 134 the
// section-header and message windows; 135 and 136 only give prompt filters.
#include "shell/texts/LanguageTexts.h"

#include <functional>
#include <string>
#include <vector>

namespace tamrin {

struct DocumentKind {
    int resource = 0;
    Bilingual filterName;
    std::string extension; // ".spp"; empty for none
    std::string patterns;  // "*.spp" or several "*.mas *.doc"
    bool registered = true; // false: used only for prompt filters
    // Open a file as this kind, or make a new document; false when it failed
    // or the kind cannot do it yet.
    std::function<bool(const std::string& path)> open;
    std::function<bool()> openNew;
};

class DocumentKinds {
public:
    // The kinds of the program, in the order of registration, without actions.
    DocumentKinds();

    DocumentKind* find(int resource);
    const DocumentKind* find(int resource) const;
    // The registered kind whose extension the path has (letter case ignored),
    // the project kind when none has; null for a path without an extension
    // no kind takes.
    const DocumentKind* forPath(const std::string& path) const;
    // "Name (*.ext)", then the all-files filter unless noAllFiles.
    std::string filter(int resource, bool withAllFiles = true) const;
    const std::vector<DocumentKind>& all() const { return kinds_; }

private:
    std::vector<DocumentKind> kinds_;
};

} // namespace tamrin
