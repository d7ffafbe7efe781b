/*
 * Maps a command number to its stored name, undo texts and replacement flag through one constant
 * table, with entry 0 standing in for numbers outside it.
 */
#include "store/undo/CommandId.h"

#include <array>

namespace tamrin {

namespace {

// Fills rows 4, 9, 30 and 39, so the rows around them keep their index.
constexpr std::string_view kError = "***ERROR***";

// The row position is the command number: row 24 must stay "LISTContents" because
// cmd::ListContents is 24. Inserting or removing a row shifts the ones after it. A surplus row
// fails to compile, but a missing one just leaves an empty entry at the end.
constexpr std::array<CommandInfo, cmd::Last + 1> kCommands{{
    {"**UNKNOWN**", "**UNKNOWN**", false},
    {"HEADERChange", "Change Header", true, "Changer l'en-tête"},
    {"HEADERResize", "Resize Header", true, "Redimensionner l'en-tête"},
    {"HEADERPrjSet", "", false},
    {kError, "", false},
    {"ADDRIXMaster", "", false},
    {"ADDWordMstr", "", false},
    {"ADDExtSectn", "", false},
    {"EDITExtSectn", "", false},
    {kError, "", false},
    {"SAVESectEdit", "", false},
    {"CLOSSectEdit", "", false},
    {"DISCSectEdit", "", false},
    {"COPYToProj", "", false},
    {"FILTERMaster", "", false},
    {"RETIREFile", "", false},
    {"RESTOREFile", "", false},
    {"ADDTmpSection", "Add Temporary Section", false, "Ajouter une section temporaire"},
    {"RESETSectLvl", "", false},
    {"RESETOverride", "Reset to Project Format", false, "Retour au format du projet"},
    {"LOCImbedFile", "", false},
    {"UNDOLastSect", "", false},
    {"SETPageCount", "", false},
    {"SETPageWidth", "", false},
    {"LISTContents", "List of Contents", true, "Table des matières"},
    {"RENUMBERSect", "Renumber Sections", true, "Renuméroter les sections"},
    {"U-CASETitles", "Uppercase Titles", true, "Titres en majuscules"},
    {"REPLACEText", "Replace Section Text", true, "Remplacer le texte des sections"},
    {"SAVEAsProject", "", false},
    {"ImportPlusPRJ", "", false},
    {kError, "", false},
    {"PRJPROP_Gen", "", false},
    {"PRJPROP_LOC", "", false},
    {"PRJPROP_Font", "", false},
    {"PRJPROP_Page", "", false},
    {"PRJPROP_Para", "", false},
    {"PRJPROP_Hdr", "", false},
    {"InstallProj", "", false},
    {"TempProject", "", false},
    {kError, "", false},
}};

} // namespace

const CommandInfo& commandInfo(CommandId id)
{
    // Tested before the cast, which would turn a negative id into a huge index; cmd::Any (99) also
    // ends up at entry 0.
    if (id < 0 || id > cmd::Last)
        return kCommands[0];
    return kCommands[static_cast<std::size_t>(id)];
}

} // namespace tamrin
