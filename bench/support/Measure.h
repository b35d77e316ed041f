#pragma once

// The figures the benchmarks report beside Google Benchmark's own: ranks of
// their samples, and the stalls of the event loop.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace bench {

// The sample at the fraction (0 to 1) of the way through the sorted
// samples, at the nearest rank; 0 without samples.
inline double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

inline double MsSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Notes each moment the event loop gets round to a 1 ms timer; the gaps
// from Begin through those moments to now are the stretches the loop went
// without processing events.
class GapMeter
{
public:
    GapMeter()
    {
        m_clock.start();
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { m_ticks.push_back(m_clock.nsecsElapsed()); });
        m_ticker.start(1);
    }

    // Forgets the ticks so far; the first gap counts from now.
    void Begin()
    {
        m_ticks.clear();
        m_begin = m_clock.nsecsElapsed();
    }

    // Runs the event loop until its first tick after now, so that a stall
    // lasts until the loop gets round to the timer again.
    void AwaitTick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        while (m_ticks.empty() || m_ticks.back() < now)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // The gaps since Begin in milliseconds, the last one up to now.
    std::vector<double> GapsMs() const
    {
        std::vector<double> gaps;
        gaps.reserve(m_ticks.size() + 1);
        qint64 previous = m_begin;
        for (const qint64 tick : m_ticks) {
            gaps.push_back(double(tick - previous) / 1e6);
            previous = tick;
        }
        gaps.push_back(double(m_clock.nsecsElapsed() - previous) / 1e6);
        return gaps;
    }

    double LongestGapMs() const
    {
        const std::vector<double> gaps = GapsMs();
        return *std::max_element(gaps.begin(), gaps.end());
    }

    double SinceBeginMs() const { return double(m_clock.nsecsElapsed() - m_begin) / 1e6; }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    std::vector<qint64> m_ticks;
    qint64 m_begin = 0;
};

} // namespace bench
