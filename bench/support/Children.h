#pragma once

// Benchmarks that start the program as a child process: this executable in
// a child mode, in place in the build tree (so that the program finds the
// edition data in the build's Resources folder, as an installed program finds
// its own), with a HOME of its own, on a display of its own where there is one.

#include "core/PREFS.h"
#include "sources/ServiceSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>

namespace bench {

inline qint64 MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One line on the standard output, at once: the parent reads it.
inline void Report(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// A virtual X display (Xvfb) for the children, so that mapping and painting
// the window cost what they cost on a desktop. Without Xvfb the children use
// the offscreen platform, which hides those costs; Description says which.
class ChildDisplay
{
public:
    ChildDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // Xvfb picks a free display and writes its number once it accepts
        // clients.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x1024x24")});
        if (!m_server.waitForStarted(5000))
            return;
        while (m_display.isEmpty() && m_server.waitForReadyRead(10000)) {
            const QByteArray number = m_server.readAllStandardOutput().trimmed();
            if (!number.isEmpty())
                m_display = QStringLiteral(":") + QString::fromLatin1(number);
        }
    }

    ~ChildDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }

    ChildDisplay(const ChildDisplay &) = delete;
    ChildDisplay &operator=(const ChildDisplay &) = delete;

    void SetUp(QProcessEnvironment &environment) const
    {
        if (m_display.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("DISPLAY"), m_display);
        }
    }

    QString Description() const
    {
        return m_display.isEmpty() ? QStringLiteral("offscreen platform (Xvfb not found)")
                                   : QStringLiteral("Xvfb display %1").arg(m_display);
    }

private:
    QProcess m_server;
    QString m_display;
};

// Calls back once, on the first paint of the widget: the moment the user
// sees the window.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *widget, std::function<void()> painted)
        : QObject(widget), m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_painted) {
            watched->removeEventFilter(this);
            std::exchange(m_painted, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};

// An address at a local port that refuses connections, so that online
// requests end at once and nothing leaves the machine.
inline QString ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    return url;
}

// A HOME whose preferences send the online requests to a closed port.
class ChildHome
{
public:
    ChildHome()
    {
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", m_folder.path().toLocal8Bit());
        PREFS::Initialize();
        const QString url = ClosedPort();
        PREFS::Store(ServiceSettings::cWordCorpusURLRow, url);
        PREFS::Store(ServiceSettings::cLexicalDatabaseURLRow, url);
        PREFS::gPrefsDB.reset();
        qputenv("HOME", oldHome);
    }

    QString Path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// Runs this executable with the arguments; its standard output, or nothing
// when it failed. Needs a QCoreApplication.
inline std::optional<QByteArray> RunChild(const QStringList &arguments, const ChildHome &home,
                                          const ChildDisplay &display, qint64 *startNanoseconds = nullptr)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.Path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    display.SetUp(environment);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());
    if (startNanoseconds)
        *startNanoseconds = MonotonicNanoseconds();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput();
}

} // namespace bench
