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

    // Asks the event loop to end with `code`; the quitting sequence follows
    // once control is back in the loop.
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
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fw
