/*
 * Holds fixed texts chosen by a single language flag; nothing is loaded or kept between calls.
 */
#include "shell/viewer/ViewerTexts.h"

namespace tamrin {

// The captions are filled by position, so both lists must follow the member order of
// ViewerCaptions: markup, hyperlinks, newWindow, store, rebuild, back, forward. A member added in
// the middle would shift the later captions without a compile error.
ViewerCaptions viewerCaptions(bool french)
{
    if (french)
        return {QStringLiteral("Marquer les changements"), QStringLiteral("Liens aux normes"),
                QStringLiteral("Nouvelle fenêtre"), QStringLiteral("Magasin des normes"),
                QStringLiteral("Reconstruire les normes"), QStringLiteral("Précédent"), QStringLiteral("Suivant")};
    return {QStringLiteral("Mark changes"), QStringLiteral("Standards links"), QStringLiteral("New window"),
            QStringLiteral("Standards store"), QStringLiteral("Rebuild standards"), QStringLiteral("Back"),
            QStringLiteral("Forward")};
}

// The last paragraph describes the comparison rule that loadSectionPage applies through
// compareWithFirst, so a change to that rule has to be made in both languages here as well.
QString startPageHtml(bool french)
{
    if (french)
        return QStringLiteral(
            "<html><head><meta charset=\"utf-8\"><title>Quillon Professional</title></head><body>"
            "<h2>Quillon Professional</h2>"
            "<p>Choisissez une section ou l'une de ses versions dans l'arbre pour l'afficher ici.</p>"
            "<p>Une section s'affiche avec les changements marqués par rapport à sa première version ; "
            "une version, par rapport à la version précédente.</p></body></html>");
    return QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><title>Quillon Professional</title></head><body>"
        "<h2>Quillon Professional</h2>"
        "<p>Choose a section or one of its versions in the tree to show it here.</p>"
        "<p>A section is shown with its changes marked against its first version; "
        "a version, against the version before it.</p></body></html>");
}

} // namespace tamrin
