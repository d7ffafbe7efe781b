#pragma once
// Test helper: runs the event loop until a condition holds or a limit passes,
// for code that answers through signals and timers.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace tamrin::testing {

inline bool spinUntil(const std::function<bool()>& done, int limitMs = 8000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

} // namespace tamrin::testing
