/*
 * Holds the texts of the rewrite commands in English and French and looks them up by identifier.
 */
#include "projectview/rewrites/RewriteStrings.h"

#include "platform/StringCatalog.h"
#include "projectview/editing/EditStrings.h"

#include <array>

namespace tamrin {

namespace {

// The size is fixed by hand: an eighth entry does not compile until it is raised, and a size too
// large would leave blank entries at the end.
constexpr std::array<StringPackEntry, 7> kTexts{{
    {rewritestr::NothingToRenumber, "No section needs renumbering.", "Aucune section n'est à renuméroter."},
    {rewritestr::SectionsRenumbered, "%1 section(s) renumbered.", "%1 section(s) renumérotée(s)."},
    {rewritestr::RenumberEnd, "End of the renumbering report.", "Fin du rapport de renumérotation."},
    {rewritestr::AlreadySixDigits, "The section already has a six-digit number.",
     "La section porte déjà un numéro à six chiffres."},
    {rewritestr::TextNotFound, "The text was not found in the sections searched.",
     "Le texte est introuvable dans les sections parcourues."},
    {rewritestr::EmptyFindText, "Type the text to find.", "Tapez le texte à chercher."},
    {rewritestr::ReplaceCaption, "Find and Replace", "Rechercher et remplacer"},
}};

} // namespace

std::string rewriteString(int id)
{
    if (std::optional<std::string> text = tableString(kTexts.data(), kTexts.size(), id))
        return *text;
    // An unknown identifier still gives visible text, such as "(message 12)" for 12.
    return "(message " + std::to_string(id) + ")";
}

} // namespace tamrin
