#pragma once
// The editor's own texts in English and French.
#include <QString>

namespace tamrin {

enum class EditorText {
    File, Edit, Level, Format, Save, SaveAndClose, CloseWithoutSaving, Print, PrintToPdf, Undo, Redo, Find,
    FindNext, FindPrevious, MatchCase, NotFound, Bold, Underline, Plain, LevelN, InsertLine, DeleteLine,
    JoinLines, TooLong, NoOemByte, Saved, SaveFailed, AskSave, Page, Printed, PrintFailed, Title, Saving,
    SaveRefused, SaveButton, DiscardButton,
};

QString editorText(EditorText id, bool french);

} // namespace tamrin
