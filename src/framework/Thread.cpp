#include "Thread.h"

#include "Scheduler.h"

namespace fw {

Thread::Thread(std::function<void()> body) : d(std::make_shared<Private>())
{
    d->owner = this;
    d->body = std::move(body);
}

Thread::~Thread()
{
    Scheduler::Release(std::move(d));
}

void Thread::SetBody(std::function<void()> body)
{
    d->body = std::move(body);
}

void Thread::Run()
{
    Scheduler::Run(d);
}

void Thread::Kill()
{
    Scheduler::Kill(d);
}

int Thread::State() const
{
    const bool underWay = (d->running && !d->killed) || d->restartPending;
    return underWay ? Running : NotRunning;
}

Thread *Thread::Current()
{
    return Scheduler::Current();
}

void Thread::Action()
{
    if (d->body)
        d->body();
}

void Yield()
{
    Scheduler::Yield();
}

void DoEvents(int milliseconds)
{
    Scheduler::DoEvents(milliseconds);
}

} // namespace fw
