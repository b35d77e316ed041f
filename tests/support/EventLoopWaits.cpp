#include "EventLoopWaits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Sleeping a little keeps parallel test processes from spinning.
        QThread::msleep(1);
    }
    return true;
}

void PumpEvents(int ms)
{
    WaitUntil([] { return false; }, ms);
}
