#pragma once
// The editor's own texts in English and French.
#include <QString>

#include <string_view>

namespace tamrin {

enum class EditorText {
    File, Edit, Level, Format, Save, SaveAndClose, CloseWithoutSaving, Print, PrintToPdf, Undo, Redo, Find,
    FindNext, FindPrevious, MatchCase, NotFound, Bold, Underline, Plain, LevelN, InsertLine, DeleteLine,
    JoinLines, TooLong, NoOemByte, Saved, SaveFailed, AskSave, Page, Printed, PrintFailed, Title, Saving,
    SaveRefused, SaveButton, DiscardButton,
};

QString editorText(EditorText id, bool french);
// A menu text as a window title: no mnemonic marks, no closing "...".
QString titleText(QString menuText);
// A section's file name as the project hands it over: UTF-8 when it reads as
// such (a Linux file name), else Windows-1252.
QString nameText(std::string_view bytes);

} // namespace tamrin
