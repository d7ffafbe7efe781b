#pragma once
// The program's small dialogs of text lines (About, the reset of the
// preferences, the forms of section numbers in headers), by dialog number.
class QWidget;

namespace tamrin {

// A modal dialog of the lines of dialog id with OK (and Cancel); true on OK.
bool runTextDialog(int id, bool withCancel, QWidget* parent);

} // namespace tamrin
