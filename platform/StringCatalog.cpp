/*
 * Turns a message number into text in the current language and fills in its placeholders. A lookup
 * tries the installed pack first and the built-in table second; both hold English and French pairs
 * already converted from UTF-8 to ANSI, so the conversion is done while a table is filled and not
 * at each lookup. One process-wide language value chooses the half of the pair. A warning takes
 * the whole path: number to text, text and arguments to message, message to the notifier.
 */
#include "platform/StringCatalog.h"

#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/Services.h"

#include <atomic>
#include <map>
#include <vector>

namespace tamrin {
namespace {

// One built-in message. Callers pass a single argument list whatever the language, so a
// placeholder number has to mean the same thing in both texts, though its place may differ:
// message 179 names %2 before %1.
struct Entry {
    int id;
    const char* english; // UTF-8 here; converted to ANSI when the table is built
    const char* french;
};

// Document-type names (129-140) hold their parts separated by line feeds:
// the display name, then the file pattern.
const Entry kEntries[] = {
    {104, "Conversion complete.", "Conversion terminée."},
    {105, "Converting document: %1%", "Conversion du document : %1 %"},
    {113, "Saving document...", "Enregistrement du document..."},
    {114, "Changed sections of this project have not been saved.\nAbort keeps the project open, Retry asks again to save it, Ignore closes it without saving.",
     "Des sections modifiées de ce projet ne sont pas enregistrées.\nAbandonner garde le projet ouvert, Réessayer propose de nouveau de l'enregistrer, Ignorer le ferme sans l'enregistrer."},
    {129, "Text Only\n*.txt", "Texte seulement\n*.txt"},
    {130, "Rich Text Format\n*.rtf", "Texte mis en forme (RTF)\n*.rtf"},
    {131, "Windows Write\n*.wri", "Windows Write\n*.wri"},
    {132, "Word document (early format)\n*.doc", "Document Word (format ancien)\n*.doc"},
    {133, "Word 6.0/95 document\n*.doc", "Document Word 6.0/95\n*.doc"},
    {134, "Word for Windows 2.0\n*.doc", "Word pour Windows 2.0\n*.doc"},
    {135, "Program file\n*.exe", "Fichier programme\n*.exe"},
    {136, "Unknown file\n*.*", "Fichier inconnu\n*.*"},
    {137, "Text Only (DOS)\n*.txt", "Texte seulement (DOS)\n*.txt"},
    {138, "Word document\n*.docx", "Document Word\n*.docx"},
    {139, "OpenDocument text\n*.odt", "Texte OpenDocument\n*.odt"},
    {140, "Word 97-2003 document\n*.doc", "Document Word 97-2003\n*.doc"},
    {143, "The section is removed and cannot be edited.", "La section est retirée et ne peut pas être modifiée."},
    {144, "Too many files were selected at once. Choose fewer files.",
     "Trop de fichiers ont été choisis à la fois. Choisissez-en moins."},
    {146, "This structured master section has not been edited in the project. Remove it from the list?",
     "Cette section maîtresse balisée n'a pas été modifiée dans le projet. L'enlever de la liste ?"},
    {153, "%1 section(s) selected.", "%1 section(s) sélectionnée(s)."},
    // Also the count of sections a drag copied into this project: they are added to it.
    {154, "%1 section(s) added to the project.", "%1 section(s) ajoutée(s) au projet."},
    {155, "The export stopped with error %1 in the folder %2.", "L'exportation s'est arrêtée sur l'erreur %1 dans le dossier %2."},
    {156, "%1 section(s) exported.", "%1 section(s) exportée(s)."},
    {160, "The section header could not be rebuilt (error %1):\n%2",
     "L'en-tête de la section n'a pas pu être reconstruit (erreur %1) :\n%2"},
    {165, "Section file not found: %1\nThe section is skipped.",
     "Fichier de section introuvable : %1\nLa section est ignorée."},
    {166, "Section file %1 is empty or could not be added.",
     "Le fichier de section %1 est vide ou n'a pas pu être ajouté."},
    {173, "The section number %1 is not valid. The entry gets the number 000000.",
     "Le numéro de section %1 n'est pas valide. L'entrée reçoit le numéro 000000."},
    {174, "The value %1 must be a number from 0 to 255.", "La valeur %1 doit être un nombre de 0 à 255."},
    {167, "No file was written: nothing matched the choice.",
     "Aucun fichier n'a été écrit : rien ne correspondait au choix."},
    {175, "Exported to %1.", "Exporté dans %1."},
    {176, "%1 already holds a file of this export. Replace the existing file(s)?",
     "%1 contient déjà un fichier de cette exportation. Remplacer le ou les fichiers existants ?"},
    {177, "This structured master has already been edited in the project's language: open that section instead.",
     "Cette section maîtresse balisée a déjà été modifiée dans la langue du projet : ouvrez plutôt cette section."},
    {179, "%2 cannot be imported: documents of the type %1 cannot be read.",
     "%2 ne peut pas être importé : les documents du type %1 ne peuvent pas être lus."},
    {180, "Too many files are open to open %1.", "Trop de fichiers sont ouverts pour ouvrir %1."},
    {181, "The folder is full: %1 cannot be created.", "Le dossier est plein : %1 ne peut pas être créé."},
    {182, "%1 is in use by another program.", "%1 est utilisé par un autre programme."},
    {183, "%1 is empty: nothing was imported.", "%1 est vide : rien n'a été importé."},
    {184, "%1 is neither a word-processor document nor text: nothing was imported.",
     "%1 n'est ni un document de traitement de texte ni du texte : rien n'a été importé."},
    {192, "%1 is on a write-protected disk.", "%1 se trouve sur un disque protégé en écriture."},
    {193, "Section %1 - %2", "Section %1 - %2"},
    {195, "%1 occurrences of '%2' %3", "%1 occurrences de « %2 » %3"},
    {198, "Only an external section can be edited this way.",
     "Seule une section externe peut être modifiée de cette façon."},
    {202, "%1 sections left in an unfinished state were reset.",
     "%1 sections laissées dans un état inachevé ont été réinitialisées."},
    {203, "Saving the project...", "Enregistrement du projet..."},
    {204, "Project saved.", "Projet enregistré."},
    {207, "The project now holds %1 sections, near the most it can hold.",
     "Le projet contient maintenant %1 sections, près du maximum possible."},
    {208, "The section number %1 on line %2 of the list is not valid. The list stops there.",
     "Le numéro de section %1 à la ligne %2 de la liste n'est pas valide. La liste s'arrête là."},
    {209, "The page count %1 on line %2 of the list is not a number from 0 to 255. The list stops there.",
     "Le nombre de pages %1 à la ligne %2 de la liste n'est pas un nombre de 0 à 255. La liste s'arrête là."},
    {210, "Line %1 of the list has a number only: it is added without a title and with 0 pages.",
     "La ligne %1 de la liste n'a qu'un numéro : elle est ajoutée sans titre et avec 0 page."},
    {211, "Line %1 of the list has no separator (Tab, comma or blank). The list stops there.",
     "La ligne %1 de la liste n'a pas de séparateur (tabulation, virgule ou espace). La liste s'arrête là."},
    {213, "The project is full: it cannot hold another section.",
     "Le projet est plein : il ne peut pas recevoir d'autre section."},
    {215, "Please give a file path.", "Veuillez indiquer un chemin de fichier."},
    {216, "The drive %1 is left out: the path is relative to the project's folder.",
     "Le lecteur %1 est omis : le chemin est relatif au dossier du projet."},
    {228, "%1 section(s) and %2 external file(s) exported.", "%1 section(s) et %2 fichier(s) externe(s) exporté(s)."},
    {239, "Change Header", "Modifier l'en-tête"},
    {240, "Resize Header", "Redimensionner l'en-tête"},
    {241, "OK", "OK"},
    {242, "Cancel", "Annuler"},
    {243, "The technical-standards database %1 cannot be read: it is not a database this program knows.",
     "La base de données des normes techniques %1 est illisible : ce n'est pas une base que ce programme connaît."},
    {244, "The technical-standards database %1 could not be opened (error %2).",
     "La base de données des normes techniques %1 n'a pas pu être ouverte (erreur %2)."},
    {251, "The title of section %1 was longer than 79 characters and has been shortened.",
     "Le titre de la section %1 dépassait 79 caractères et a été raccourci."},
    {252, "%1 section title(s) changed to upper case.", "%1 titre(s) de section mis en majuscules."},
    {253, "No section title needs to change.", "Aucun titre de section n'est à modifier."},
    {257, "No section matches: nothing was searched.", "Aucune section ne correspond : rien n'a été cherché."},
    {259, "%1 section(s) searched, %2 with the text.", "%1 section(s) parcourue(s), %2 avec le texte."},
    {260, "%1 section(s) of this project are open for editing. Close them before changing the header.",
     "%1 section(s) de ce projet sont ouvertes pour modification. Fermez-les avant de modifier l'en-tête."},
    {cmdtext::EditSection, "&Edit Section", "&Modifier la section"},
    {cmdtext::EditAsFrench, "Edit as a &French Section", "Modifier en section &française"},
    {cmdtext::EditAsEnglish, "Edit as an &English Section", "Modifier en section &anglaise"},
    {cmdtext::RestoreSection, "&Restore Section", "&Rétablir la section"},
    {32832, "Show &Header Window", "Afficher la fenêtre d'&en-tête"},
    {32833, "Hide &Header Window", "Masquer la fenêtre d'&en-tête"},
    {cmdtext::AddSectionsTitle, "Add Sections", "Ajouter des sections"},
    {cmdtext::ImportDocumentsTitle, "Import Documents", "Importer des documents"},
    {61697, "%1 could not be opened.", "Impossible d'ouvrir %1."},
    {61729, "%1 was not found.", "%1 est introuvable."},
    {61730, "The disk is full: %1 could not be written.", "Le disque est plein : impossible d'écrire %1."},
    {61731, "Access to %1 was denied.", "L'accès à %1 a été refusé."},
    {61732, "%1 could not be saved: access was denied.", "Impossible d'enregistrer %1 : accès refusé."},
    {61733, "An error occurred while reading %1.", "Une erreur s'est produite à la lecture de %1."},
    {61734, "An error occurred while writing %1.", "Une erreur s'est produite à l'écriture de %1."},
};

using Table = std::map<int, std::pair<std::string, std::string>>;

// The built-in messages by number, converted on the first call and kept for the life of the
// process. Nothing changes the map afterwards, so pointers into it stay valid and several threads
// may read it together.
const Table& table()
{
    // A local static is initialised once even when several threads arrive together: the others
    // wait until the lambda has returned the full map, so none sees it half filled.
    static const Table t = [] {
        Table built;
        // The order of kEntries does not matter (167 stands after 174), as the map sorts by
        // number. A number must not be used twice, the cmdtext constants included: the later entry
        // would silently replace the earlier one.
        for (const auto& e : kEntries)
            built[e.id] = {utf8ToAnsi(e.english), utf8ToAnsi(e.french)};
        return built;
    }();
    return t;
}

// Atomic, so that one thread may read the language while another sets it. Text already handed out
// is a copy and keeps the language it was fetched in.
std::atomic<Language> currentLanguage{English};

// The pack converted once to ANSI when installed; only the user-interface
// thread installs it, before the windows that read it exist.
struct InstalledPack {
    const StringPack* source = nullptr;
    // Same layout as the built-in table, which lets findString return a pointer into either one.
    Table strings;
};
// The one pack of the process, empty until installStringPack fills it. As a local static it exists
// from its first use, whichever of the functions here asks first.
InstalledPack& installedPack()
{
    static InstalledPack p;
    return p;
}

// Returns the pair for id, or null when neither table has it. The pointer leads into a map: one
// from the pack is dead once installStringPack clears that map, so use it at once and do not store
// it. No lock is taken here, so a pack must not be installed while another thread looks up a
// string.
const std::pair<std::string, std::string>* findString(int id)
{
    const Table& pack = installedPack().strings;
    // A pack entry hides the built-in one of the same number as a whole, in both languages; there
    // is no falling back for a single language.
    if (const auto it = pack.find(id); it != pack.end())
        return &it->second;
    const Table& t = table();
    const auto it = t.find(id);
    return it == t.end() ? nullptr : &it->second;
}

} // namespace

Language interfaceLanguage() { return currentLanguage.load(); }
void setInterfaceLanguage(Language language) { currentLanguage.store(language); }

// Replaces the whole pack and never merges: numbers that only the previous pack had are gone
// afterwards, and built-in texts it had hidden show again.
void installStringPack(const StringPack* pack)
{
    InstalledPack& p = installedPack();
    p.source = pack;
    p.strings.clear();
    // The null test has to come first, since the count is read through pack. With nullptr the loop
    // does not run and the map stays empty, which is how a pack is removed.
    for (int i = 0; pack && i < pack->count; ++i) {
        const StringPackEntry& e = pack->entries[i];
        // Lookups read these converted copies. When a pack lists a number twice, its last entry
        // wins.
        p.strings[e.id] = {utf8ToAnsi(e.english), utf8ToAnsi(e.french)};
    }
}

// True for a number from the pack as well as for a built-in one.
bool catalogHas(int id) { return findString(id) != nullptr; }

// Returns a copy, so the result outlives a later change of pack.
std::string catalogString(int id, Language language)
{
    const auto* s = findString(id);
    // For a number 999 that neither table has, the result is "(message 999)". It holds no percent
    // sign, so formatMessage passes it on unchanged and its arguments are dropped.
    if (!s)
        return "(message " + std::to_string(id) + ")";
    // Any value other than French gives the English text.
    return language == French ? s->second : s->first;
}

std::string loadString(int id) { return catalogString(id, interfaceLanguage()); }

// Makes one pass over text and appends to a separate string. Inserted arguments are not scanned
// again, so a file name containing "%2" appears as it is. Bytes are copied without conversion, so
// arguments have to be ANSI like the text around them.
std::string formatMessage(std::string_view text, std::initializer_list<std::string_view> args)
{
    // An initializer_list cannot be indexed, hence the vector. It copies only the views; the
    // characters still belong to the caller and must last through the call.
    const std::vector<std::string_view> a(args);
    std::string out;
    // Only a starting size: the string grows when the arguments are longer than their
    // placeholders.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The length test guards the look at the next character, so a percent sign at the very end
        // is ordinary text: "%1%" with "40" gives "40%". Only one digit counts, so "%10" is the
        // first argument followed by "0", and "%0" is no placeholder.
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // From the digit to an index from 0: '1' gives 0 and '9' gives 8.
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            // With two arguments "%3" gives n = 2, which fails this test; the percent sign is then
            // copied below and the 3 on the next round, leaving the placeholder visible.
            if (n < a.size()) {
                out += a[n];
                // Steps over the digit; the loop's own increment steps over the percent sign.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void warnString(int id, std::initializer_list<std::string_view> args)
{
    // The string from loadString is a temporary that formatMessage sees only as a view. It lives
    // until the end of this statement, and the message built from it is a string of its own.
    notifier().show(Severity::Warning, formatMessage(loadString(id), args));
}

} // namespace tamrin
