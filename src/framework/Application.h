#pragma once

#include "Files.h"

#include "Seam.h"

#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

class QApplication;

namespace fw {

// How long the orderly quit may take after a termination signal before the
// process is ended without it. Tests install a shorter or longer one with
// fw::Seam<fw::TerminationGrace>::Override.
struct TerminationGrace
{
    // 0.8 s: the program ends within a second of the signal.
    static TerminationGrace &Default();

    const std::chrono::milliseconds length;
};

// The application object of the framework. A program derives from it and
// overrides the events; one instance exists per process. It owns the
// QApplication and the event loop.
class Application
{
public:
    Application(int &argc, char **argv, const QString &longVersion);
    virtual ~Application();

    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    static Application *Instance();

    // Runs the event loop: raises Open once the loop runs, then delivers
    // events until Quit. Quitting (Quit, Ctrl+Q through the menu, the window
    // manager, SIGTERM/SIGINT/SIGHUP) raises CancelClose and, unless it
    // answers true, Close. Returns the exit status.
    //
    // A termination signal is noticed by the event loop and also at every
    // Yield() and DoEvents(), so that a long loop does not keep it waiting;
    // should the orderly quit not have ended the loop within the
    // TerminationGrace, the process ends at once.
    int Exec();

    // Asks the program to quit with `code` as its exit status: CancelClose
    // is raised at once (unless an earlier request got past it); Close and
    // the end of the event loop follow once control is back in a loop and
    // no modal box is open (a termination signal closes those). The exit
    // status is the highest code that any request asked for.
    void Quit(int code = 0);

    // Whether the program is on its way out: a quit request got past
    // CancelClose, or a termination signal came. Long loops that let events
    // through stop at their next step once it holds, since what they work
    // towards will never be seen; the quit request may have been handled in
    // their own pump.
    static bool QuitUnderWay();
    // Whether Close has run; no cooperative thread gets a slice after it.
    static bool Closed();

    QString LongVersion() const;
    FolderItem ExecutableFile() const;

    // The handler for an exception that nothing caught: a message box naming
    // it, then quit. Also used for exceptions leaving a thread body.
    static void HandleUnhandledException(std::exception_ptr exception);

    QApplication *qt() const;

protected:
    virtual void Open() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual bool CancelClose() { return false; }
    virtual void Close() {}

private:
    friend class Scheduler;
    // Runs the quitting sequence for a termination signal that has come in.
    static void NoticeTermination();
    void noticeTermination();
    void finishQuitting();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fw
