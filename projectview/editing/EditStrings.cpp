/*
 * Looks up the numbered messages about editing sections and gives them in the interface language.
 * The lookup scans a table from the top and picks the English or French column; editString runs it
 * over the table kept here and puts a visible placeholder where no row matches. The %1 and %2
 * marks stay in the result for the caller to fill in.
 */
#include "projectview/editing/EditStrings.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"

#include <array>

namespace tamrin {

namespace {

// The size is spelled out, so an eleventh row does not compile until the 10 is raised. Rows may
// stand in any order, since they are found by number.
constexpr std::array<StringPackEntry, 10> kTexts{{
    {editstr::AlreadyOpen, "This section is already open for editing.", "Cette section est déjà ouverte pour modification."},
    {editstr::EditorUnreachable, "The section editor could not be reached.", "L'éditeur de section est injoignable."},
    {editstr::OpenMarkReset, "The section was marked open without an editing window; the mark has been cleared.",
     "La section était marquée ouverte sans fenêtre de modification ; la marque a été effacée."},
    {editstr::Retired, "This section has been removed from the project and cannot be edited.",
     "Cette section a été retirée du projet et ne peut pas être modifiée."},
    {editstr::ExportFailed, "The section could not be written for its application (%1) in the folder %2.",
     "La section n'a pas pu être écrite pour son application (%1) dans le dossier %2."},
    {editstr::ExternalNotEditable, "This external section cannot be edited in the project.",
     "Cette section externe ne peut pas être modifiée dans le projet."},
    {editstr::ProjectFull, "The project is full: no more sections can be added.",
     "Le projet est plein : aucune section ne peut être ajoutée."},
    {editstr::NothingToPrint, "None of the chosen sections can be printed.",
     "Aucune des sections choisies ne peut être imprimée."},
    {editstr::InstallerStructured, "Structured master sections of an installation package cannot be edited.",
     "Les sections maîtresses balisées d'un paquet d'installation ne peuvent pas être modifiées."},
    {editstr::PrintedCount, "%1 section(s) sent to the printer.", "%1 section(s) envoyée(s) à l'imprimante."},
}};

} // namespace

std::optional<std::string> tableString(const StringPackEntry* entries, std::size_t count, int id)
{
    // With a number listed twice the first row wins. English is returned byte for byte, so it must
    // stay plain ASCII to be valid ANSI; the French column is converted.
    for (std::size_t i = 0; i < count; ++i)
        if (entries[i].id == id)
            return interfaceLanguage() == French ? utf8ToAnsi(entries[i].french) : std::string(entries[i].english);
    return std::nullopt;
}

std::string editString(int id)
{
    // 144 has no row, for example, so it comes back as "(message 144)".
    return tableString(kTexts.data(), kTexts.size(), id).value_or("(message " + std::to_string(id) + ")");
}

} // namespace tamrin
