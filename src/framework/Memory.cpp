#include "Memory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

namespace fw::Memory {

namespace {

// A single shot that runs its action only while its condition holds; a
// start before it fires takes the place of the pending one. The application
// owns the timer.
class ConditionalShot
{
public:
    void Start(std::chrono::milliseconds wait, std::function<void()> action, std::function<bool()> condition)
    {
        if (!m_timer) {
            if (!QCoreApplication::instance())
                return;
            m_timer = new QTimer(QCoreApplication::instance());
            m_timer->setSingleShot(true);
            QObject::connect(m_timer, &QTimer::timeout, [this] {
                if (m_action && (!m_condition || m_condition()))
                    m_action();
            });
        }
        m_action = std::move(action);
        m_condition = std::move(condition);
        m_timer->start(wait);
    }

private:
    QPointer<QTimer> m_timer;
    std::function<void()> m_action;
    std::function<bool()> m_condition;
};

} // namespace

void ReturnLargeBuffersWhenFreed()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void ReleaseOnNextPass(std::function<void()> release, std::function<bool()> stillIdle)
{
    static ConditionalShot pending;
    pending.Start(std::chrono::milliseconds(0), std::move(release), std::move(stillIdle));
}

void ReturnFreePagesWhenIdle(std::chrono::milliseconds idle, std::function<bool()> stillIdle)
{
    static ConditionalShot pending;
    const auto returnFreePages = [] { malloc_trim(0); };
    pending.Start(idle, returnFreePages, std::move(stillIdle));
}

} // namespace fw::Memory
