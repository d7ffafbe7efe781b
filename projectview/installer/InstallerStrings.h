#pragma once
// The master installer's numbered texts and the texts of its dialog, in
// English and French. The installer's language pack carries the numbered ones
// too; the installer shows them from here, so the run reads the same words
// with or without the pack.
#include "platform/StringCatalog.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

namespace inststr {
inline constexpr int WriteFailed = 155;        // %1 the error, %2 the section key
inline constexpr int Cancelled = 165;
inline constexpr int NothingWritten = 167;
inline constexpr int NoProduct = 217;
inline constexpr int FilesWritten = 218;
inline constexpr int WordFiles = 219;          // %1 the count
inline constexpr int WordPerfectFiles = 220;
inline constexpr int PlusFiles = 221;
inline constexpr int StructuredFiles = 222;
inline constexpr int OtherFiles = 223;
inline constexpr int Complete = 224;
inline constexpr int CompleteNext = 225;
inline constexpr int OpenFailed = 226;         // %1 the error, %2 the section key
inline constexpr int FolderFailed = 227;       // %1 the folder
inline constexpr int ConverterMissing = 228;   // %1 the converter's expected path
inline constexpr int FilesDeleted = 229;
} // namespace inststr

// The numbered texts (UTF-8), for the installer's language pack.
const std::vector<StringPackEntry>& installerStringTable();

// Numbered text id in the interface language (ANSI bytes), %1... filled from args.
std::string installerString(int id, std::initializer_list<std::string_view> args = {});

// A text of the installer's own that has no number (UTF-8 English and French):
// the interface language's, as ANSI bytes, %1... filled from args.
struct InstallerText {
    const char* english;
    const char* french;
};
std::string installerText(const InstallerText& text, std::initializer_list<std::string_view> args = {});

namespace insttext {
inline constexpr InstallerText BadKey{
    "The entry %1 of the package was skipped: its number or file name cannot name a file in the target folder.",
    "L'entrée %1 du paquet a été sautée : son numéro ou son nom de fichier ne peut pas nommer un fichier du dossier cible."};
inline constexpr InstallerText ConverterFailed{
    "The WordPerfect converter ended with status %1.", "Le convertisseur WordPerfect s'est terminé avec le code %1."};
inline constexpr InstallerText ConverterStopped{
    "The WordPerfect converter did not finish within %1 seconds and was stopped.",
    "Le convertisseur WordPerfect n'a pas terminé en %1 secondes et a été arrêté."};
inline constexpr InstallerText ConverterNotStarted{
    "The WordPerfect converter could not be started (error %1).",
    "Le convertisseur WordPerfect n'a pas pu être lancé (erreur %1)."};
inline constexpr InstallerText ConverterNoFile{
    "The WordPerfect converter wrote no file.", "Le convertisseur WordPerfect n'a écrit aucun fichier."};
inline constexpr InstallerText Unavailable{" (not available)", " (non disponible)"};
inline constexpr InstallerText Progress{"Installing the master files...", "Installation des fichiers maîtres..."};
inline constexpr InstallerText ProgressCaption{"Master Installation", "Installation des maîtres"};
inline constexpr InstallerText TargetRefused{
    "The target folder \"%1\" must be a full path (it starts with /).",
    "Le dossier cible « %1 » doit être un chemin complet (qui commence par /)."};
inline constexpr InstallerText SwitchOpenFailed{
    "SEVERE: Installer project '%1' will not open, error=%2, installation terminating.",
    "SEVERE: Installer project '%1' will not open, error=%2, installation terminating."};
inline constexpr InstallerText SwitchLoadFailed{
    "SEVERE: Installer project '%1' will not load or is of incorrect type, installation terminating.",
    "SEVERE: Installer project '%1' will not load or is of incorrect type, installation terminating."};
} // namespace insttext

} // namespace tamrin
