#pragma once

// The inner working of the cooperative threads; not for use outside the
// framework.

#include "Application.h"
#include "Thread.h"

#include <boost/context/fiber.hpp>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <vector>

namespace fw {

// Thrown by Yield() in a killed thread. Deliberately not a std::exception, so
// that the program's handlers for ordinary errors let it pass.
struct ThreadUnwind
{
};

// What the C++ runtime keeps per OS thread about exceptions under way: the
// stack of caught ones and the count of those being thrown (the Itanium C++
// ABI's __cxa_eh_globals). Each fiber needs its own, or a switch inside a
// catch block or during unwinding would mix up two fibers' exceptions.
struct ExceptionState
{
    void *caughtExceptions = nullptr;
    unsigned int uncaughtExceptions = 0;
};

struct Thread::Private
{
    Thread *owner = nullptr; // nullptr once the Thread object is gone
    std::function<void()> body;
    boost::context::fiber fiber;   // the suspended run; empty before its start and after its end
    boost::context::fiber resumer; // where a switch goes back to, while on the chain
    std::exception_ptr failure;
    ExceptionState exceptionState; // while suspended
    // Where the run's stack lies, and the stack of whoever resumed it last,
    // for the sanitizer's bookkeeping of switches.
    const void *stackBottom = nullptr;
    std::size_t stackSize = 0;
    const void *resumerBottom = nullptr;
    std::size_t resumerSize = 0;
    int loopLevel = 0; // nesting of event loops when the thread was resumed
    int pumpDepth = 0; // DoEvents calls of this thread under way
    bool running = false;
    bool killed = false;
    bool onChain = false;
    bool restartPending = false;

    bool Runnable() const { return running && !killed && !onChain; }
};

class Scheduler
{
public:
    using Private = Thread::Private;
    using Clock = std::chrono::steady_clock;

    static void Run(const std::shared_ptr<Private> &thread);
    static void Kill(const std::shared_ptr<Private> &thread);
    static void Release(std::shared_ptr<Private> thread);
    // Ends every run; their stacks unwind while the application still exists.
    static void KillAll();
    static Thread *Current() { return top ? top->owner : nullptr; }

    // Set by the termination signals' handler. Every Yield() and DoEvents()
    // looks at it, so that a signal is honoured even while a long loop keeps
    // the event loop from reading its notifier.
    static inline std::atomic<bool> terminationRequested{false};

    static void Yield()
    {
        if (terminationRequested.load(std::memory_order_relaxed)) [[unlikely]]
            Application::NoticeTermination();
        if (top && top->killed) [[unlikely]] {
            yieldKilled();
            return;
        }
        if (Clock::now() < deadline) [[likely]]
            return;
        yieldSlow();
    }
    static void DoEvents(int milliseconds, QEventLoop::ProcessEventsFlags flags);

private:
    static void yieldKilled();
    static void yieldSlow();
    static bool atOwnLevel(const Private &thread);
    static void resume(const std::shared_ptr<Private> &thread);
    static void finish(const std::shared_ptr<Private> &thread);
    static void runOneSliceEach();
    static void pumpTick();
    static void wakePump();
    static boost::context::fiber makeFiber(Private *thread);
    static Clock::time_point nextDeadline() { return Clock::now() + Seam<TimeSlice>::Get().length; }

    // The innermost thread on the chain of resumes: the one whose code runs.
    static inline constinit Private *top = nullptr;
    // When the running context's slice is used up.
    static inline constinit Clock::time_point deadline{};
    static inline std::vector<std::shared_ptr<Private>> threads; // runs under way, in start order
    static inline std::size_t nextInTurn = 0;
    static inline QPointer<QTimer> pump;
};

} // namespace fw
