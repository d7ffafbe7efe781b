/*
 * Turns a text number into report text, from the table below first and from the shared catalogue
 * for two numbers. The overload with arguments fetches its pattern through the plain one, so both
 * find the same text for a number and share the fallback.
 */
#include "projectview/reports/ReportStrings.h"

#include "platform/StringCatalog.h"
#include "projectview/editing/EditStrings.h"

#include <array>

namespace tamrin {

namespace {

// Each entry is a number, its English text and its French text. Both languages must use the same %
// markers, since callers pass one set of arguments whatever the interface language. The size is
// written out, so a new entry needs the 25 raised as well: with the old size, one entry too many
// does not compile.
constexpr std::array<StringPackEntry, 25> kTexts{{
    {reportstr::LocUnchanged, "The List of Contents has not changed: nothing was stored.",
     "La table des matières n'a pas changé : rien n'a été enregistré."},
    {reportstr::TopFileCut, "The top file is too long: only its first %1 lines were taken.",
     "Le fichier d'en-tête est trop long : seules ses %1 premières lignes ont été prises."},
    {reportstr::BottomFileCut, "The bottom file is too long: only its first %1 lines were taken.",
     "Le fichier de fin est trop long : seules ses %1 premières lignes ont été prises."},
    {reportstr::RenumberedHeading, "Section references renumbered:", "Renvois de section renumérotés :"},
    {reportstr::RenumberedLine, "\t%1 x %2\t-> %3  %4", "\t%1 x %2\t-> %3  %4"},
    {reportstr::NotFoundHeading, "Section references not found:", "Renvois de section introuvables :"},
    {reportstr::RenumberSection, "Renumbered section %1", "Section renumérotée %1"},
    {reportstr::RenumberLine, "%2 -> %3  %4", "%2 -> %3  %4"},
    {reportstr::CitedBy, "%1  cited by: %2", "%1  citée par : %2"},
    {reportstr::NotInProject, "Cited sections not in the project:", "Sections citées absentes du projet :"},
    {reportstr::NotReturnedHeading, "Citations the cited section does not return:",
     "Citations que la section citée ne rend pas :"},
    {reportstr::NotReturned, "%1  cited by %2, not cited back", "%1  citée par %2, sans renvoi"},
    {reportstr::NothingToReport, "There is nothing to report.", "Il n'y a rien à signaler."},
    {reportstr::SectionsCited, "Sections cited:", "Sections citées :"},
    {reportstr::SectionsRead, "%1 section(s) read.", "%1 section(s) lue(s)."},
    {reportstr::AllCited, "All cited sections:", "Toutes les sections citées :"},
    {reportstr::DateLine, "%1", "%1"},
    {reportstr::RenumberTitle, "Renumbering of %1 to MasterFormat 2004", "Renumérotation de %1 selon MasterFormat 2004"},
    {reportstr::RelatedTitle, "Related Sections of %1", "Sections connexes de %1"},
    {reportstr::StandardsTitle, "Referenced Standards of %1", "Normes citées de %1"},
    {reportstr::StandardsCited, "Standards cited:", "Normes citées :"},
    {reportstr::CitedStandards, "Cited standards", "Normes citées"},
    {reportstr::OutdatedSections, "Sections citing outdated editions:", "Sections citant des éditions périmées :"},
    {reportstr::OutdatedCitations, "Outdated citations:", "Citations périmées :"},
    {reportstr::ReportEnd, "End of the report.", "Fin du rapport."},
}};

} // namespace

// An unknown number yields visible text instead of an error: 200 is in neither place and gives
// "(message 200)". A new text taken from the shared catalogue must be added to the test below, or
// it ends in that fallback.
std::string reportString(int id)
{
    if (std::optional<std::string> text = tableString(kTexts.data(), kTexts.size(), id))
        return *text;
    // The two texts the reports share with the find-text report.
    if (id == reportstr::SectionHeading || id == reportstr::Occurrences)
        return loadString(id);
    return "(message " + std::to_string(id) + ")";
}

// Arguments count from %1 in the order given: NotReturned with "A" and "B" reads "A  cited by B,
// not cited back" in English. RenumberLine has no %1, so its callers must still pass a first
// argument to keep the others in place.
std::string reportString(int id, std::initializer_list<std::string_view> args)
{
    return formatMessage(reportString(id), args);
}

} // namespace tamrin
