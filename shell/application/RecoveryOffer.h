#pragma once
// At start-up: every edit kept in the recovery folder is offered back, one
// question each, naming its project, its section and when it was last saved.
// Yes restores it as a new version of its section (the project is opened,
// and must be writable), No discards it, Cancel keeps it for the next start.
// Nothing is deleted without that answer.
namespace tamrin {

class CTamrinApp;

// How many kept edits were restored.
int offerRecoveredEdits(CTamrinApp& app);

} // namespace tamrin
