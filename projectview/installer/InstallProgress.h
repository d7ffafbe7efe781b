#pragma once
// What the installation run asks of its progress display: a bar with a range
// and a position, and a moment to let the user's input in, which answers
// whether the user cancelled. The dialog gives a window; tests a recorder.
namespace tamrin {

class InstallProgress {
public:
    virtual ~InstallProgress() = default;
    virtual void setRange(int maximum) = 0;
    virtual void setValue(int value) = 0;
    // Lets waiting input through (only the Cancel button is live); true once cancelled.
    virtual bool pump() = 0;
    // The run is over: the bar goes.
    virtual void finish() = 0;
};

} // namespace tamrin
