#include "Memory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

namespace fw::Memory {

void ReturnLargeBuffersWhenFreed()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void ReturnFreePagesWhenIdle(std::chrono::milliseconds idle, std::function<bool()> stillIdle)
{
    // One pending return for the whole program; the application owns it.
    static QPointer<QTimer> pending;
    static std::function<bool()> pendingCondition;
    if (!pending) {
        if (!QCoreApplication::instance())
            return;
        pending = new QTimer(QCoreApplication::instance());
        pending->setSingleShot(true);
        QObject::connect(pending, &QTimer::timeout, [] {
            if (!pendingCondition || pendingCondition())
                malloc_trim(0);
        });
    }
    pendingCondition = std::move(stillIdle);
    pending->start(idle);
}

} // namespace fw::Memory
