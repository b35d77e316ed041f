#pragma once

// A virtual X display (Xvfb) for the benchmarks' children, and the
// benchmark's own connection to it, through which it sees a child's window
// being mapped, gives it the keyboard focus and types into it as a user
// would (XTEST). Xlib stays inside the .cpp: its macros clash with Qt's names.

#include <QProcess>
#include <QString>

#include <functional>
#include <memory>

namespace bench {

class VirtualDisplay
{
public:
    using Window = unsigned long;

    // Starts Xvfb on a free display and connects to it; IsReady says
    // whether that worked.
    VirtualDisplay();
    ~VirtualDisplay();

    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    bool IsReady() const;
    QString Name() const { return m_name; } // ":<number>"

    // Forgets the windows mapped so far: the next AwaitMap waits for a new one.
    void ForgetEvents();
    // Waits for a top-level window to be mapped and returns it, or 0 after
    // `timeoutMs`. `mappedNanoseconds` receives the moment the benchmark
    // learnt of the map (CLOCK_MONOTONIC). `meanwhile` runs between short
    // waits.
    Window AwaitMap(int timeoutMs, qint64 *mappedNanoseconds, const std::function<void()> &meanwhile);
    // Gives the window the keyboard focus, as a window manager would on a
    // click (there is none on Xvfb).
    void Focus(Window window);
    // Each character a key press and release, shifted where the keyboard
    // needs it; umlauts and ß included, a character without a key left out.
    void Type(const QString &text);
    // Ctrl+A.
    void SelectAll();

private:
    struct Connection;

    QProcess m_server;
    QString m_name;
    std::unique_ptr<Connection> m_connection;
};

} // namespace bench
