#pragma once

#include "Seam.h"

#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace fw {

// How long a thread, or the event loop, runs before its Yield() switches.
// Tests and benchmarks install a shorter one with
// fw::Seam<fw::TimeSlice>::Override to make every Yield() switch.
struct TimeSlice
{
    // About 2 ms.
    static TimeSlice &Default();

    const std::chrono::steady_clock::duration length;
};

// A cooperative thread: a fiber that runs on the GUI thread and gives up the
// processor only where its code calls Yield() or DoEvents(). Nothing needs a
// lock, since two threads never run at the same moment.
class Thread
{
public:
    enum StateCode { Running = 0, NotRunning = 4 };

    explicit Thread(std::function<void()> body = {});
    virtual ~Thread();

    Thread(const Thread &) = delete;
    Thread &operator=(const Thread &) = delete;

    void SetBody(std::function<void()> body);

    // Schedules a fresh run; the body starts at the next slice the event loop
    // (or a pump) hands out. Does nothing while a run is under way; after a
    // Kill() whose unwinding is still pending, the fresh run starts once the
    // old one has unwound.
    void Run();

    // Ends a run. A suspended thread is unwound at once (its destructors run,
    // the code after its pending Yield() never runs); a thread on the chain
    // of resumes (the current one or one that resumed it) unwinds at its next
    // Yield() in its own code (not in an event handler that a pump of it runs).
    void Kill();

    // 0 while a run is under way, 4 otherwise; a killed run counts as ended
    // even while its unwinding is still pending.
    int State() const;

    // The thread whose body is executing now, or nullptr on the event loop.
    static Thread *Current();

protected:
    // The body of the thread; by default the function given to the constructor.
    // A subclass that overrides it kills a running run in its own destructor,
    // while the members its body uses still exist.
    virtual void Action();

private:
    friend class Scheduler;
    struct Private;
    // Shared with the scheduler, which keeps a run's state alive until the
    // run has ended even when the Thread object goes away first.
    std::shared_ptr<Private> d;
};

// Called once per iteration of every loop, on threads and on the event loop.
// Its fast path is a clock read; a switch happens only when the time slice is
// used up: a thread then goes back to whoever resumed it, the event loop runs
// one slice of each runnable thread.
void Yield();

enum class UserInput { Processed, Deferred };

// Runs pending events for up to `milliseconds` (all pending ones when
// negative). Callable from event handlers and from threads; may run timers
// and slices of other threads. Deferred user input stays queued for later.
void DoEvents(int milliseconds = -1, UserInput userInput = UserInput::Processed);

// The pace of a long loop on the event loop: Step() yields once, as every
// loop does, and lets the pending events through early in the loop and then
// whenever `interval` has passed since it last did, so that the windows keep
// answering. The clock is read at every step: a step may take microseconds
// or tens of milliseconds, and a pace that guessed would be late.
class EventPace
{
public:
    explicit EventPace(std::chrono::milliseconds interval, UserInput userInput = UserInput::Processed);

    // False once the program is quitting (the request may have come in this
    // very step's pump): the loop ends, nothing it builds will be seen.
    bool Step();

private:
    const std::chrono::milliseconds m_interval;
    const UserInput m_userInput;
    QElapsedTimer m_sincePump;
};

} // namespace fw
