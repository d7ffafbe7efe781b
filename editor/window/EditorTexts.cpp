/*
 * Supplies the editor's wording in English or French, and turns menu wording and raw name bytes
 * into displayable strings. The three functions share no state: editorText looks up a pair by its
 * id, titleText strips menu marks from a string such as editorText returns, and nameText decodes
 * bytes.
 */
#include "editor/window/EditorTexts.h"

#include "platform/CodePage1252Qt.h"

#include <QStringDecoder>

namespace tamrin {

QString editorText(EditorText id, bool french)
{
    struct Pair {
        const char* en;
        const char* fr;
    };
    // The position is the key, so the rows must stand in the order of the EditorText values;
    // adding or moving an id means doing the same here. A wording may occur twice because each id
    // has its own row.
    static constexpr Pair kTexts[] = {
        {"&File", "&Fichier"},
        {"&Edit", "&Edition"},
        {"&Level", "&Niveau"},
        {"F&ormat", "F&ormat"},
        {"&Save", "&Enregistrer"},
        {"Save and &Close", "Enregistrer et &fermer"},
        {"Close &without Saving", "Fermer &sans enregistrer"},
        {"&Print...", "&Imprimer..."},
        {"Print to P&DF...", "Imprimer en P&DF..."},
        {"&Undo", "&Annuler"},
        {"&Redo", "&Rétablir"},
        {"&Find...", "&Rechercher..."},
        {"Find &Next", "&Suivant"},
        {"Find &Previous", "&Précédent"},
        {"Match &case", "Respecter la &casse"},
        {"\"%1\" not found.", "\"%1\" introuvable."},
        {"&Bold", "&Gras"},
        {"&Underline", "&Souligné"},
        {"&Plain Line", "Ligne &simple"},
        {"Level %1", "Niveau %1"},
        {"&Insert Line", "&Insérer une ligne"},
        {"&Delete Line", "Su&pprimer la ligne"},
        {"&Join with Next Line", "&Joindre à la ligne suivante"},
        {"A line holds at most 160 characters.", "Une ligne compte au plus 160 caractères."},
        {"The character \"%1\" cannot be stored in a section.",
         "Le caractère « %1 » ne peut pas être enregistré dans une section."},
        {"Saved.", "Enregistré."},
        {"The section could not be saved: the working file %1", "La section n'a pas pu être enregistrée : le fichier de travail %1"},
        {"Save the changes to %1?", "Enregistrer les modifications de %1 ?"},
        {"Page", "Page"},
        {"Printed %1 page(s).", "%1 page(s) imprimée(s)."},
        {"The section could not be printed.", "La section n'a pas pu être imprimée."},
        {"Section Editor - %1", "Éditeur de section - %1"},
        {"Saving...", "Enregistrement..."},
        {"The project did not take the save: %1\nThe text is still here and in the working file.",
         "Le projet n'a pas pris l'enregistrement : %1\nLe texte est toujours ici et dans le fichier de travail."},
        {"&Save", "&Enregistrer"},
        {"&Discard", "&Abandonner"},
    };
    // There is no range check: id must have a row in the table.
    const Pair& p = kTexts[static_cast<int>(id)];
    // The literals are read as UTF-8, which the accented French letters depend on. Any %1 is
    // returned unfilled.
    return QString::fromUtf8(french ? p.fr : p.en);
}

// "Print to P&DF..." becomes "Print to PDF".
QString titleText(QString menuText)
{
    if (menuText.endsWith(QStringLiteral("...")))
        menuText.chop(3);
    QString out;
    // Skipping the '&' and then copying the next character unconditionally handles both cases; a
    // '&' at the very end has nothing to mark and is kept.
    for (qsizetype i = 0; i < menuText.size(); ++i) {
        // "&&" stands for one ampersand; a lone one marks the mnemonic.
        if (menuText[i] == QLatin1Char('&') && i + 1 < menuText.size())
            ++i;
        out += menuText[i];
    }
    return out;
}

// Tries UTF-8 first because text in a single-byte code page with accented letters is rarely valid
// UTF-8, while the reverse test would seldom fail.
QString nameText(std::string_view bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result in a QString runs the decoding, so this must come before hasError is
    // asked.
    const QString decoded = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? ansiToQString(bytes) : decoded;
}

} // namespace tamrin
