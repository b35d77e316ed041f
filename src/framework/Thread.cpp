#include "Thread.h"

#include "Scheduler_p.h"

namespace fw {

TimeSlice &TimeSlice::Default()
{
    static TimeSlice slice{std::chrono::milliseconds(2)};
    return slice;
}

Thread::Thread(std::function<void()> body) : d(std::make_shared<Private>())
{
    d->owner = this;
    d->body = std::move(body);
}

Thread::~Thread()
{
    // `d` stays in place while the run unwinds: destructors on its stack may
    // still ask this object for its state.
    Scheduler::Release(d);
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
    // A copy: the body may be replaced while this run is under way.
    if (const std::function<void()> body = d->body)
        body();
}

void Yield()
{
    Scheduler::Yield();
}

void DoEvents(int milliseconds, UserInput userInput)
{
    Scheduler::DoEvents(milliseconds, userInput == UserInput::Deferred
                                          ? QEventLoop::ExcludeUserInputEvents
                                          : QEventLoop::AllEvents);
}

EventPace::EventPace(std::chrono::milliseconds interval, UserInput userInput)
    : m_interval(interval)
    , m_userInput(userInput)
{
}

bool EventPace::Step()
{
    Yield();
    if (Application::QuitUnderWay())
        return false;
    if (m_sincePump.isValid() && !m_sincePump.hasExpired(m_interval.count()))
        return true;
    DoEvents(-1, m_userInput);
    m_sincePump.start();
    return !Application::QuitUnderWay();
}

} // namespace fw
