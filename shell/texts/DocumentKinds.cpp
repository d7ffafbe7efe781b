/*
 * Keeps the table of document kinds and answers from it which kind a path belongs to and what
 * filter a file prompt shows. All lookups go through find, a linear search by resource number. The
 * table starts without actions, so open and openNew stay empty until someone fills them through
 * the non-const find; calling an empty one throws.
 */
#include "shell/texts/DocumentKinds.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"

namespace tamrin {
namespace {

std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

DocumentKinds::DocumentKinds()
{
    // Both 130 and 131 carry ".spe", so that extension alone cannot tell them apart; the resource
    // number can.
    kinds_ = {
        {129, {"Quillon Projects", "Projets Pennart"}, ".spp", "*.spp", true, {}, {}},
        {132, {"Quillon 1 Projects", "Projets Pennart 1"}, ".prj", "*.prj", true, {}, {}},
        {130, {"Section Editing Sessions", "Sessions d'édition de section"}, ".spe", "*.spe", true, {}, {}},
        {131, {"Section Editing Sessions", "Sessions d'édition de section"}, ".spe", "*.spe", true, {}, {}},
        {133, {"Text Files", "Fichiers texte"}, ".txt", "*.txt", true, {}, {}},
        {134, {"Section Header Layouts", "Dispositions d'en-tête"}, "", "", true, {}, {}},
        {135, {"Section Files", "Fichiers de section"}, ".mas", "*.mas *.sgm *.rtf *.doc *.txt", false, {}, {}},
        {136, {"Master and Word Files", "Fichiers maîtres et Word"}, ".mas", "*.mas *.doc", false, {}, {}},
    };
}

DocumentKind* DocumentKinds::find(int resource)
{
    // The pointer leads into kinds_ and would dangle if the vector grew.
    for (DocumentKind& k : kinds_)
        if (k.resource == resource)
            return &k;
    return nullptr;
}

const DocumentKind* DocumentKinds::find(int resource) const
{
    return const_cast<DocumentKinds*>(this)->find(resource);
}

const DocumentKind* DocumentKinds::forPath(const std::string& path) const
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: in "/v1.2/plan" the dot is at 3 and the
    // slash at 5, so the extension is empty and the path goes to 129.
    const std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                ? std::string()
                                : lowerAscii(path.substr(dot));
    // Only the two project kinds open from a file name; a project file under
    // another name still goes to the project kind, whose reader checks it.
    if (ext == ".prj")
        return find(132);
    return find(129);
}

std::string DocumentKinds::filter(int resource, bool withAllFiles) const
{
    std::string out;
    // For 136 in English this gives "Master and Word Files (*.mas *.doc)". Kind 134 has no
    // patterns and an unknown number no kind, so both leave only the all-files part, without a
    // leading ";;".
    if (const DocumentKind* k = find(resource); k && !k->patterns.empty())
        out = std::string(uiText(k->filterName)) + " (" + k->patterns + ")";
    if (withAllFiles) {
        if (!out.empty())
            out += ";;";
        // The catalogue's "All Files (*.*)"; "*" matches names without a dot too.
        std::string all = ansiToUtf8(loadString(61442));
        if (const std::size_t p = all.find("(*.*)"); p != std::string::npos)
            all.replace(p, 5, "(*)");
        out += all;
    }
    return out;
}

} // namespace tamrin
