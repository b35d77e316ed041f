#pragma once

#include "Files.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QApplication;

namespace fw {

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
    // manager, SIGTERM/SIGINT) raises CancelClose and, unless it answers true,
    // Close. Returns the exit status.
    int Exec();

    // Asks the program to quit with `code` as its exit status: CancelClose
    // is raised at once (unless an earlier request got past it); Close and
    // the end of the event loop follow once control is back in a loop and
    // no modal box is open (a termination signal closes those). The exit
    // status is the highest code that any request asked for.
    void Quit(int code = 0);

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
    void finishQuitting();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fw
