#include "Timer.h"

#include <algorithm>

namespace fw {

Timer::Timer(std::function<void()> action, QObject *parent)
    : QObject(parent), m_action(std::move(action))
{
    // Repeating timers keep their schedule instead of drifting by the time
    // their actions and the threads' slices take.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::SetAction(std::function<void()> action)
{
    m_action = std::move(action);
}

void Timer::SetMode(int mode)
{
    m_mode = std::clamp(mode, int(ModeOff), int(ModeMultiple));
    Reset();
}

int Timer::Mode() const
{
    return m_mode;
}

void Timer::SetPeriod(int milliseconds)
{
    m_period = std::max(0, milliseconds);
    if (m_timer.isActive())
        m_timer.start(m_period);
}

int Timer::Period() const
{
    return m_period;
}

void Timer::Reset()
{
    if (m_mode == ModeOff) {
        m_timer.stop();
        return;
    }
    m_timer.setSingleShot(m_mode == ModeSingle);
    m_timer.start(m_period);
}

void Timer::fire()
{
    // A single shot is over before its action runs, so that the action may
    // start it again.
    if (m_mode == ModeSingle)
        m_mode = ModeOff;
    if (m_action)
        m_action();
}

} // namespace fw
