#include "Timer.h"

#include <algorithm>

namespace fw {

namespace {

TimerClock::TimePoint now()
{
    return Seam<TimerClock>::Get().Now();
}

} // namespace

TimerClock &TimerClock::Default()
{
    class SteadyClock : public TimerClock
    {
    public:
        TimePoint Now() override { return std::chrono::steady_clock::now(); }
    };
    static SteadyClock clock;
    return clock;
}

Timer::Timer(std::function<void()> action, QObject *parent)
    : QObject(parent), m_action(std::move(action))
{
    m_timer.setSingleShot(true);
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
        Reset();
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
    m_due = now() + std::chrono::milliseconds(m_period);
    m_timer.start(m_period);
}

void Timer::armFor(TimerClock::TimePoint due)
{
    // Rounded up: a timer never fires before its time.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now());
    m_timer.start(std::max(wait, std::chrono::milliseconds(0)));
}

void Timer::fire()
{
    if (m_mode == ModeSingle) {
        // Over before its action runs, so that the action may start it again.
        m_mode = ModeOff;
    } else if (m_mode == ModeMultiple) {
        // Each period counts from the previous due time, not from the late
        // moment the event loop got round to firing, so that a busy loop
        // delays single firings without shifting the whole schedule. Periods
        // missed entirely (a modal box, say) are dropped.
        const auto period = std::chrono::milliseconds(m_period);
        const TimerClock::TimePoint firedAt = now();
        m_due += period;
        if (m_due <= firedAt && period.count() > 0)
            m_due += ((firedAt - m_due) / period + 1) * period;
        armFor(m_due);
    }
    // A copy: the action may replace itself or delete this timer.
    if (const std::function<void()> action = m_action)
        action();
}

} // namespace fw
