#include "Application.h"

#include "Desktop.h"
#include "Scheduler_p.h"
#include "Windows.h"

#include <boost/core/demangle.hpp>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

namespace fw {

namespace {

Application *gInstance = nullptr;

// The write end is all the signal handler touches: it wakes the event loop,
// which then runs the quitting sequence.
int gSignalPipe[2] = {-1, -1};

// The last resort when the orderly quit does not come about in time: a
// timer that ends the process with the signal that asked for its end.
timer_t gGuard{};
bool gGuardExists = false;
std::chrono::milliseconds gGrace{0}; // read by the handler: no Seam look-up there
volatile std::sig_atomic_t gTerminationSignal = 0;

void onGuardExpired(int)
{
    // Nothing is flushed or destroyed here. The preferences are committed
    // with every change, and SQLite rolls back whatever a transaction left
    // unfinished when the file is next opened, so a hard end loses nothing.
    const int signal = gTerminationSignal != 0 ? int(gTerminationSignal) : SIGTERM;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    ::_exit(128 + signal);
}

void armGuard(std::chrono::milliseconds grace)
{
    if (!gGuardExists)
        return;
    itimerspec expiry = {};
    expiry.it_value.tv_sec = time_t(grace.count() / 1000);
    expiry.it_value.tv_nsec = long(grace.count() % 1000) * 1000000L;
    ::timer_settime(gGuard, 0, &expiry, nullptr);
}

void disarmGuard()
{
    if (!gGuardExists)
        return;
    const itimerspec never = {};
    ::timer_settime(gGuard, 0, &never, nullptr);
}

void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    if (gTerminationSignal == 0) {
        gTerminationSignal = signal;
        armGuard(gGrace);
    }
    Scheduler::terminationRequested.store(true, std::memory_order_relaxed);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

// A closed terminal or the end of the session quits like the system's request.
constexpr int TerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Lets no exception escape into Qt's event loop, where it cannot be handled.
class GuardedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const ThreadUnwind &) {
            throw;
        } catch (const boost::context::detail::forced_unwind &) {
            throw;
        } catch (...) {
            Application::HandleUnhandledException(std::current_exception());
            return false;
        }
    }
};

// Ctrl+Q quits from every window.
class QuitShortcut : public QObject
{
public:
    QuitShortcut(std::function<void()> quit, QObject *parent)
        : QObject(parent), m_quit(std::move(quit))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_Q))
            return false;
        if (!key->isAutoRepeat())
            m_quit();
        return true;
    }

private:
    std::function<void()> m_quit;
};

// Closes the open modal boxes, innermost first, as if each were dismissed.
void dismissModalBoxes()
{
    while (QWidget *const modal = QApplication::activeModalWidget()) {
        if (auto *const dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            return; // it refused to close
    }
}

QString describe(const std::exception_ptr &exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception &error) {
        return QStringLiteral("%1 (%2)").arg(
            QString::fromStdString(boost::core::demangle(typeid(error).name())),
            QString::fromLocal8Bit(error.what()));
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        return type ? QString::fromStdString(boost::core::demangle(type->name()))
                    : QStringLiteral("unknown");
    }
}

} // namespace

TerminationGrace &TerminationGrace::Default()
{
    static TerminationGrace grace{std::chrono::milliseconds(800)};
    return grace;
}

struct Application::Private
{
    std::unique_ptr<QApplication> ownedApp; // declared first: destroyed last
    QApplication *app = nullptr;
    QString longVersion;
    QObject context; // queued calls die with the application object
    std::unique_ptr<QSocketNotifier> signalNotifier;
    struct sigaction previousActions[std::size(TerminationSignals)] = {};
    struct sigaction previousGuardAction = {};
    QuitShortcut *quitShortcut = nullptr;
    bool previousQuitOnLastWindowClosed = true;
    bool active = false;
    // Quitting: CancelClose has let it go on; Close and the end of the loop follow.
    bool quitting = false;
    bool closed = false;     // Close has run and the loop has been told to end
    bool terminating = false; // a termination signal came: no box waits for an answer
    int exitCode = 0;         // the highest code a quit has asked for
    QPointer<QWidget> awaitedBox; // the modal box the end of quitting waits for
};

Application::Application(int &argc, char **argv, const QString &longVersion)
    : d(std::make_unique<Private>())
{
    // The desktop's clock starts with the program.
    Desktop::Backend::Default();

    d->app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!d->app) {
        d->ownedApp = std::make_unique<GuardedApplication>(argc, argv);
        d->app = d->ownedApp.get();
    }
    d->longVersion = longVersion;
    gInstance = this;

    d->active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    QObject::connect(d->app, &QGuiApplication::applicationStateChanged, &d->context,
                     [this](Qt::ApplicationState state) {
                         const bool active = state == Qt::ApplicationActive;
                         if (active == d->active)
                             return;
                         d->active = active;
                         if (active)
                             Activate();
                         else
                             Deactivate();
                     });

    // Closing the last window quits through the same sequence as the Quit
    // command, so that CancelClose and Close are raised.
    d->previousQuitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(d->app, &QGuiApplication::lastWindowClosed, &d->context,
                     [this] { Quit(0); });

    d->quitShortcut = new QuitShortcut([this] { Quit(0); }, &d->context);
    d->app->installEventFilter(d->quitShortcut);

    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        d->signalNotifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(d->signalNotifier.get(), &QSocketNotifier::activated, &d->context, [this] {
            char buffer[16];
            while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
            }
            noticeTermination();
        });
        struct sigaction guardAction = {};
        guardAction.sa_handler = onGuardExpired;
        sigemptyset(&guardAction.sa_mask);
        ::sigaction(SIGALRM, &guardAction, &d->previousGuardAction);
        sigevent expiry = {};
        expiry.sigev_notify = SIGEV_SIGNAL;
        expiry.sigev_signo = SIGALRM;
        gGuardExists = ::timer_create(CLOCK_MONOTONIC, &expiry, &gGuard) == 0;
        gTerminationSignal = 0;
        gGrace = Seam<TerminationGrace>::Get().length;
        Scheduler::terminationRequested.store(false, std::memory_order_relaxed);

        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        for (const int signal : TerminationSignals)
            sigaddset(&action.sa_mask, signal);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(TerminationSignals); ++i)
            ::sigaction(TerminationSignals[i], &action, &d->previousActions[i]);
    }

    Windows::TrackActivation();
}

Application::~Application()
{
    Scheduler::KillAll();
    if (d->signalNotifier) {
        for (std::size_t i = 0; i < std::size(TerminationSignals); ++i)
            ::sigaction(TerminationSignals[i], &d->previousActions[i], nullptr);
        if (std::exchange(gGuardExists, false))
            ::timer_delete(gGuard);
        ::sigaction(SIGALRM, &d->previousGuardAction, nullptr);
        d->signalNotifier.reset();
        for (int &fd : gSignalPipe) {
            ::close(fd);
            fd = -1;
        }
    }
    d->app->removeEventFilter(d->quitShortcut);
    QGuiApplication::setQuitOnLastWindowClosed(d->previousQuitOnLastWindowClosed);
    gInstance = nullptr;
}

Application *Application::Instance()
{
    return gInstance;
}

int Application::Exec()
{
    QMetaObject::invokeMethod(&d->context, [this] { Open(); }, Qt::QueuedConnection);
    const int status = QApplication::exec();
    // The orderly quit has come about; what follows is tidying up.
    disarmGuard();
    // A failure asked for after the loop had been told to end still counts.
    return d->closed ? d->exitCode : status;
}

void Application::Quit(int code)
{
    if (!d->quitting) {
        if (CancelClose() && !d->terminating)
            return;
        d->quitting = true;
    }
    d->exitCode = std::max(d->exitCode, code);
    QMetaObject::invokeMethod(&d->context, [this] { finishQuitting(); }, Qt::QueuedConnection);
}

void Application::noticeTermination()
{
    if (!Scheduler::terminationRequested.exchange(false))
        return;
    // A session that ends must not wait for an answer to our box: it closes
    // as if dismissed, and the program goes on to quit.
    d->terminating = true;
    dismissModalBoxes();
    Quit(0);
}

void Application::NoticeTermination()
{
    if (Application *const app = Instance())
        app->noticeTermination();
}

void Application::finishQuitting()
{
    if (d->closed)
        return;
    QWidget *const box = QApplication::activeModalWidget();
    if (box && !d->terminating) {
        // The user is reading a message: the quitting goes on once it has
        // been dismissed, so that a box shown after the quit request stays
        // until it has been read.
        if (d->awaitedBox != box) {
            d->awaitedBox = box;
            const auto goOn = [this] { finishQuitting(); };
            if (auto *const dialog = qobject_cast<QDialog *>(box))
                QObject::connect(dialog, &QDialog::finished, &d->context, goOn, Qt::QueuedConnection);
            QObject::connect(box, &QObject::destroyed, &d->context, goOn, Qt::QueuedConnection);
        }
        return;
    }
    d->closed = true;
    Close();
    QCoreApplication::exit(d->exitCode);
}

bool Application::QuitUnderWay()
{
    return gInstance && gInstance->d->quitting;
}

bool Application::Closed()
{
    return gInstance && gInstance->d->closed;
}

QString Application::LongVersion() const
{
    return d->longVersion;
}

FolderItem Application::ExecutableFile() const
{
    return FolderItem::ExecutableFile();
}

void Application::HandleUnhandledException(std::exception_ptr exception)
{
    Desktop::MsgBox(QStringLiteral("An exception of class %1 was not handled. "
                                   "The application must shut down.")
                        .arg(describe(exception)));
    if (Application *const app = Instance())
        app->Quit(1);
    else
        QCoreApplication::exit(1);
}

QApplication *Application::qt() const
{
    return d->app;
}

} // namespace fw
