#include "Scheduler_p.h"

#include "Application.h"

#include <boost/context/protected_fixedsize_stack.hpp>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cxxabi.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace fw {

namespace {

// Message boxes and nested event loops may run on a thread's stack.
constexpr std::size_t StackSize = 1024 * 1024;

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

ExceptionState &runtimeExceptionState()
{
    static_assert(sizeof(void *) == 8, "the layout below is the x86-64 Itanium C++ ABI's");
    return *reinterpret_cast<ExceptionState *>(abi::__cxa_get_globals());
}

// AddressSanitizer must hear of every switch between stacks: otherwise it
// takes a fiber's frames for the main stack's, and the stack it clears for
// an exception thrown on a fiber is the wrong one. `fakeStack` keeps the
// leaving context's fake frames (nullptr when that context ends for good).
void startingSwitch([[maybe_unused]] void **fakeStack, [[maybe_unused]] const void *bottom,
                    [[maybe_unused]] std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#endif
}

// Right after a switch, in the context switched to: hands back its fake
// frames and tells the stack that was left.
void finishedSwitch([[maybe_unused]] void *fakeStack, [[maybe_unused]] const void **bottomLeft,
                    [[maybe_unused]] std::size_t *sizeLeft)
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(fakeStack, bottomLeft, sizeLeft);
#endif
}

// The protected stack of a run, noting where it lies for the switches.
class RunStack
{
public:
    explicit RunStack(Scheduler::Private *thread) : m_thread(thread) {}

    boost::context::stack_context allocate()
    {
        boost::context::stack_context stack = m_stacks.allocate();
        m_thread->stackBottom = static_cast<const char *>(stack.sp) - stack.size;
        m_thread->stackSize = stack.size;
        return stack;
    }

    void deallocate(boost::context::stack_context &stack) noexcept
    {
        forgetFrames(stack);
        m_stacks.deallocate(stack);
    }

private:
    // The frames through which a run entered and left its stack never
    // return, so AddressSanitizer's marks for their locals outlive the run.
    // Memory that the system hands out again at this address (a new
    // thread's stack, say) would inherit them and every access to it would
    // be reported; the marks go with the stack.
    static void forgetFrames([[maybe_unused]] const boost::context::stack_context &stack)
    {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(static_cast<char *>(stack.sp) - stack.size, stack.size);
#endif
    }

    boost::context::protected_fixedsize_stack m_stacks{StackSize};
    Scheduler::Private *m_thread;
};

} // namespace

void Scheduler::Run(const std::shared_ptr<Private> &thread)
{
    if (thread->running) {
        // A killed thread still on the chain of resumes must finish its
        // unwinding first; the fresh run follows it.
        if (thread->killed)
            thread->restartPending = true;
        return;
    }
    thread->running = true;
    thread->killed = false;
    threads.push_back(thread);
    wakePump();
}

void Scheduler::Kill(const std::shared_ptr<Private> &thread)
{
    thread->restartPending = false;
    if (!thread->running || thread->killed)
        return;
    thread->killed = true;
    if (thread->onChain)
        return; // it unwinds at its next Yield()
    if (!thread->fiber) {
        finish(thread); // never started: there is nothing to unwind
        return;
    }
    resume(thread);
}

void Scheduler::Release(std::shared_ptr<Private> thread)
{
    if (thread->onChain) {
        // Its code is below us on the stack; it unwinds at its next Yield()
        // and the scheduler keeps its state until then.
        thread->killed = true;
        thread->restartPending = false;
        thread->owner = nullptr;
        return;
    }
    Kill(thread);
    thread->owner = nullptr;
}

void Scheduler::KillAll()
{
    const std::vector<std::shared_ptr<Private>> snapshot = threads;
    for (const std::shared_ptr<Private> &thread : snapshot)
        Kill(thread);
}

bool Scheduler::atOwnLevel(const Private &thread)
{
    // Inside a pump (DoEvents or a modal loop) the code that runs belongs to
    // an event handler: switching or unwinding there would leave the event
    // loop's frames suspended or torn.
    return thread.pumpDepth == 0 && currentLoopLevel() == thread.loopLevel;
}

void Scheduler::yieldKilled()
{
    // No switching while killed: the killer expects the unwinding to end
    // before Kill() returns. Destructors that yield during it just go on.
    if (atOwnLevel(*top) && std::uncaught_exceptions() == 0)
        throw ThreadUnwind{};
}

void Scheduler::yieldSlow()
{
    Private *const thread = top;
    if (thread && atOwnLevel(*thread)) {
        void *fakeStack = nullptr;
        startingSwitch(&fakeStack, thread->resumerBottom, thread->resumerSize);
        thread->resumer = std::move(thread->resumer).resume();
        // Whoever resumes us now may be another context than last time.
        finishedSwitch(fakeStack, &thread->resumerBottom, &thread->resumerSize);
        // Resumed again; resume() has set up the new slice.
        if (thread->killed)
            yieldKilled();
        return;
    }
    runOneSliceEach();
    deadline = nextDeadline();
}

void Scheduler::DoEvents(int milliseconds, QEventLoop::ProcessEventsFlags flags)
{
    struct PumpScope
    {
        explicit PumpScope(Private *thread) : thread(thread)
        {
            if (thread)
                ++thread->pumpDepth;
        }
        ~PumpScope()
        {
            if (thread)
                --thread->pumpDepth;
        }
        Private *const thread;
    };
    if (terminationRequested.load(std::memory_order_relaxed)) [[unlikely]]
        Application::NoticeTermination();
    const PumpScope scope(top);
    if (milliseconds < 0)
        QCoreApplication::processEvents(flags);
    else
        QCoreApplication::processEvents(flags, milliseconds);
}

boost::context::fiber Scheduler::makeFiber(Private *thread)
{
    return boost::context::fiber(
        std::allocator_arg, RunStack(thread),
        [thread](boost::context::fiber &&resumer) {
            finishedSwitch(nullptr, &thread->resumerBottom, &thread->resumerSize);
            thread->resumer = std::move(resumer);
            try {
                if (Thread *const owner = thread->owner)
                    owner->Action();
            } catch (const ThreadUnwind &) {
            } catch (const boost::context::detail::forced_unwind &) {
                throw; // boost ends the fiber with it
            } catch (...) {
                thread->failure = std::current_exception();
            }
            // The run ends here, and its stack with it.
            startingSwitch(nullptr, thread->resumerBottom, thread->resumerSize);
            return std::move(thread->resumer);
        });
}

void Scheduler::resume(const std::shared_ptr<Private> &thread)
{
    const std::shared_ptr<Private> keepAlive = thread;
    if (!thread->fiber)
        thread->fiber = makeFiber(thread.get());

    Private *const outerTop = top;
    const Clock::time_point outerDeadline = deadline;
    thread->onChain = true;
    thread->loopLevel = currentLoopLevel();
    top = thread.get();
    deadline = nextDeadline();

    ExceptionState &runtimeState = runtimeExceptionState();
    const ExceptionState outerExceptions = std::exchange(runtimeState, thread->exceptionState);
    void *fakeStack = nullptr;
    startingSwitch(&fakeStack, thread->stackBottom, thread->stackSize);
    thread->fiber = std::move(thread->fiber).resume();
    finishedSwitch(fakeStack, nullptr, nullptr);
    thread->exceptionState = std::exchange(runtimeState, outerExceptions);

    top = outerTop;
    deadline = outerDeadline;
    thread->onChain = false;
    if (!thread->fiber)
        finish(thread);
    else
        wakePump();
}

void Scheduler::finish(const std::shared_ptr<Private> &thread)
{
    thread->running = false;
    thread->killed = false;
    std::erase(threads, thread);
    const std::exception_ptr failure = std::exchange(thread->failure, nullptr);
    if (std::exchange(thread->restartPending, false) && thread->owner)
        Run(thread);
    if (failure)
        Application::HandleUnhandledException(failure);
}

void Scheduler::runOneSliceEach()
{
    // Once the program has closed, what the threads work on may be gone.
    if (Application::Closed())
        return;
    // A copy: slices may start, end or kill threads.
    const std::vector<std::shared_ptr<Private>> snapshot = threads;
    for (const std::shared_ptr<Private> &thread : snapshot) {
        if (thread->Runnable())
            resume(thread);
    }
}

void Scheduler::pumpTick()
{
    // Re-arming gives the timer a fresh identity, so that a DoEvents inside
    // the slice below may fire it again: Qt never re-enters a timer whose
    // event is being delivered.
    pump->start();
    if (Application::Closed()) {
        pump->stop();
        return;
    }
    const std::size_t count = threads.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = (nextInTurn + i) % count;
        if (threads[index]->Runnable()) {
            nextInTurn = index + 1;
            const std::shared_ptr<Private> thread = threads[index];
            resume(thread);
            // Once more after the slice: timers that fell due during it come
            // before the next slice.
            if (pump && pump->isActive())
                pump->start();
            return;
        }
    }
    // Nothing to do: an idle program must not spin.
    pump->stop();
}

void Scheduler::wakePump()
{
    QCoreApplication *const app = QCoreApplication::instance();
    if (!app)
        return;
    if (!pump) {
        pump = new QTimer(app); // owned by the application
        pump->setInterval(0);
        QObject::connect(pump, &QTimer::timeout, pump, &Scheduler::pumpTick);
    }
    if (!pump->isActive())
        pump->start();
}

} // namespace fw
