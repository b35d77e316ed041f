#include "VirtualDisplay.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <ctime>
#include <utility>
#include <vector>

namespace bench {
namespace {

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

KeySym keySymOf(QChar c)
{
    // Latin-1 characters are their own key symbols; the rest of Unicode lies
    // at an offset.
    return c.unicode() < 0x100 ? KeySym(c.unicode()) : KeySym(0x01000000 | c.unicode());
}

} // namespace

struct VirtualDisplay::Connection
{
    ::Display *display = nullptr;

    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }

    // Xvfb's keyboard is an American one: the German letters go on key codes
    // that have nothing, before any child connects and reads the keyboard.
    void addGermanLetters()
    {
        const std::vector<std::pair<KeySym, KeySym>> letters = {
            {XK_adiaeresis, XK_Adiaeresis},
            {XK_odiaeresis, XK_Odiaeresis},
            {XK_udiaeresis, XK_Udiaeresis},
            {XK_ssharp, XK_ssharp},
        };
        int first = 0;
        int last = 0;
        XDisplayKeycodes(display, &first, &last);
        int perCode = 0;
        KeySym *const map = XGetKeyboardMapping(display, KeyCode(first), last - first + 1, &perCode);
        if (!map)
            return;
        std::vector<int> free;
        for (int code = last; code >= first; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(code - first) * perCode + i] == NoSymbol;
            if (empty)
                free.push_back(code);
        }
        XFree(map);
        for (const auto &[lower, upper] : letters) {
            if (XKeysymToKeycode(display, lower) != 0 || free.empty())
                continue;
            KeySym symbols[2] = {lower, upper};
            XChangeKeyboardMapping(display, free.back(), 2, symbols, 1);
            free.pop_back();
        }
        XSync(display, False);
    }

    void key(KeyCode code, bool press)
    {
        XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    }
};

VirtualDisplay::VirtualDisplay()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    // Xvfb picks a free display and writes its number once it accepts
    // clients.
    m_server.start(xvfb,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24")});
    if (!m_server.waitForStarted(5000))
        return;
    QString name;
    while (name.isEmpty() && m_server.waitForReadyRead(10000)) {
        const QByteArray number = m_server.readAllStandardOutput().trimmed();
        if (!number.isEmpty())
            name = QStringLiteral(":") + QString::fromLatin1(number);
    }
    if (name.isEmpty())
        return;
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(name.toLatin1().constData());
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!connection->display || !XTestQueryExtension(connection->display, &event, &error, &major, &minor))
        return;
    XSelectInput(connection->display, DefaultRootWindow(connection->display), SubstructureNotifyMask);
    connection->addGermanLetters();
    m_connection = std::move(connection);
    m_name = name;
}

VirtualDisplay::~VirtualDisplay()
{
    m_connection.reset();
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
}

bool VirtualDisplay::IsReady() const
{
    return m_connection != nullptr;
}

void VirtualDisplay::ForgetEvents()
{
    ::Display *const display = m_connection->display;
    XSync(display, False);
    XEvent event;
    while (XPending(display))
        XNextEvent(display, &event);
}

VirtualDisplay::Window VirtualDisplay::AwaitMap(int timeoutMs, qint64 *mappedNanoseconds,
                                                const std::function<void()> &meanwhile)
{
    ::Display *const display = m_connection->display;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // Menus and tooltips are mapped past any window manager; the
            // windows that count are the others.
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                if (mappedNanoseconds)
                    *mappedNanoseconds = monotonicNanoseconds();
                return event.xmap.window;
            }
        }
        if (meanwhile)
            meanwhile();
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 2);
    }
    return 0;
}

void VirtualDisplay::Focus(Window window)
{
    XSetInputFocus(m_connection->display, window, RevertToParent, CurrentTime);
    XSync(m_connection->display, False);
}

void VirtualDisplay::Type(const QString &text)
{
    ::Display *const display = m_connection->display;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (const QChar c : text) {
        const KeySym symbol = keySymOf(c);
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (code == 0)
            continue;
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
        if (shifted)
            m_connection->key(shift, true);
        m_connection->key(code, true);
        m_connection->key(code, false);
        if (shifted)
            m_connection->key(shift, false);
    }
    XSync(display, False);
}

void VirtualDisplay::SelectAll()
{
    ::Display *const display = m_connection->display;
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode a = XKeysymToKeycode(display, XK_a);
    m_connection->key(control, true);
    m_connection->key(a, true);
    m_connection->key(a, false);
    m_connection->key(control, false);
    XSync(display, False);
}

} // namespace bench
