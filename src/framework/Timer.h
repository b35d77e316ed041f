#pragma once

#include "Seam.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace fw {

// The clock that timers count on. Tests install one that they move by hand
// with fw::Seam<fw::TimerClock>::Override.
class TimerClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // std::chrono::steady_clock.
    static TimerClock &Default();

    virtual ~TimerClock() = default;
    virtual TimePoint Now() = 0;
};

// A timer in the framework's style: a mode (off, single shot, repeating), a
// period in milliseconds and an action. Setting the mode to single or
// multiple (re)starts the countdown from now.
class Timer : public QObject
{
    Q_OBJECT
public:
    enum ModeCode { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(std::function<void()> action = {}, QObject *parent = nullptr);

    void SetAction(std::function<void()> action);
    void SetMode(int mode);
    int Mode() const;
    void SetPeriod(int milliseconds);
    int Period() const;
    // Restarts the countdown without changing the mode.
    void Reset();
    // When the running countdown ends, on the timers' clock; meaningless
    // while the timer is off.
    TimerClock::TimePoint DueTime() const { return m_due; }

private:
    void fire();
    void armFor(TimerClock::TimePoint due);

    QTimer m_timer; // single shot; a repeating timer arms it once per period
    TimerClock::TimePoint m_due;
    std::function<void()> m_action;
    int m_mode = ModeOff;
    int m_period = 1000;
};

} // namespace fw
