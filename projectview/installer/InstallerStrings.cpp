/*
 * Looks up a numbered text by walking a fixed UTF-8 table, picks English or French by the
 * interface language, converts it to ANSI bytes and fills in the arguments. Both lookup functions
 * end in the same conversion and filling step, so numbered and unnumbered texts come out alike. A
 * number the table lacks is passed on to the general string catalog.
 */
#include "projectview/installer/InstallerStrings.h"

#include "platform/CodePage1252.h"

namespace tamrin {

// The table is built on the first call and lives until the program ends, so the returned reference
// and the text pointers taken from it stay valid.
const std::vector<StringPackEntry>& installerStringTable()
{
    static const std::vector<StringPackEntry> table = {
        {inststr::WriteFailed, "ERROR: the file of section %2 could not be written (%1).",
         "ERREUR : le fichier de la section %2 n'a pas pu être écrit (%1)."},
        {inststr::Cancelled, "The installation was cancelled: the files written so far are kept.",
         "L'installation a été annulée : les fichiers déjà écrits sont gardés."},
        {inststr::NothingWritten, "No file was written: nothing matched the choice.",
         "Aucun fichier n'a été écrit : rien ne correspondait au choix."},
        {inststr::NoProduct, "Check at least one product to install.", "Cochez au moins un produit à installer."},
        {inststr::FilesWritten, "Files written:", "Fichiers écrits :"},
        {inststr::WordFiles, "%1 Word file(s)", "%1 fichier(s) Word"},
        {inststr::WordPerfectFiles, "%1 WordPerfect file(s)", "%1 fichier(s) WordPerfect"},
        {inststr::PlusFiles, "%1 Plus file(s)", "%1 fichier(s) Plus"},
        {inststr::StructuredFiles, "%1 structured master file(s)", "%1 fichier(s) maître(s) balisé(s)"},
        {inststr::OtherFiles, "%1 other file(s)", "%1 autre(s) fichier(s)"},
        {inststr::Complete, "The master installation is finished.", "L'installation des maîtres est terminée."},
        {inststr::CompleteNext, "The installed files are in the target folders you chose.",
         "Les fichiers installés sont dans les dossiers cibles choisis."},
        {inststr::OpenFailed, "ERROR: the text of section %2 could not be read (error %1).",
         "ERREUR : le texte de la section %2 n'a pas pu être lu (erreur %1)."},
        {inststr::FolderFailed, "ERROR: the folder %1 could not be made.",
         "ERREUR : le dossier %1 n'a pas pu être créé."},
        {inststr::ConverterMissing,
         "WordPerfect files cannot be made: the converter RixWPcvt is not installed (expected at %1).",
         "Les fichiers WordPerfect ne peuvent pas être produits : le convertisseur RixWPcvt n'est pas installé "
         "(attendu à %1)."},
        {inststr::FilesDeleted, "Files deleted:", "Fichiers supprimés :"},
    };
    return table;
}

std::string installerString(int id, std::initializer_list<std::string_view> args)
{
    for (const StringPackEntry& e : installerStringTable())
        if (e.id == id)
            return installerText({e.english, e.french}, args);
    // The catalog is asked by number alone: args are not handed over, so a text found here gets no
    // values from them.
    return loadString(id);
}

std::string installerText(const InstallerText& text, std::initializer_list<std::string_view> args)
{
    // Conversion comes before filling in, so the arguments must already be ANSI bytes; they are
    // not converted here. An interface language other than French gets the English text.
    const std::string ansi = utf8ToAnsi(interfaceLanguage() == French ? text.french : text.english);
    return formatMessage(ansi, args);
}

} // namespace tamrin
