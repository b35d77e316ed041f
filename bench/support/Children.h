#pragma once

// Benchmarks that start programs as child processes, as a desktop starts
// them: the program's own executables in place in the build tree (so that
// they find the edition data in the build's Resources folder, as an
// installed program finds its own) and the bare baseline program built on
// its own, each exec'd with the same environment, a HOME of their own and a
// virtual display.

#include "ServiceAnswers.h"
#include "VirtualDisplay.h"
#include "core/PREFS.h"
#include "sources/ServiceSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

inline qint64 MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs the benchmark's own event loop for a while (the local services answer
// meanwhile).
inline void PumpFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The executables the children run.
struct Programs
{
    static QString Bare() { return QStringLiteral(VOCABULARISTA_BENCH_DIR "/bare_window"); }
    static QString German() { return QStringLiteral(VOCABULARISTA_BIN_DIR "/vocabularista-de"); }
    static QString English() { return QStringLiteral(VOCABULARISTA_BIN_DIR "/vocabularista-en"); }
};

// The online word services on 127.0.0.1, answering every request at once
// with an answer shaped like the real service's (ServiceAnswers): the program
// asks them as it asks the real ones, reads what they find for the words they
// know, and nothing leaves the machine.
class LocalServices
{
public:
    explicit LocalServices(const QStringList &knownWords = {})
        : m_answers(knownWords)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *const socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answerWhenComplete(*socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    // Answers once the headers and the body they announce are in.
    void answerWhenComplete(QTcpSocket &socket) const
    {
        QByteArray request = socket.property("request").toByteArray() + socket.readAll();
        socket.setProperty("request", request);
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray &line : request.left(headerEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (request.size() < headerEnd + 4 + length)
            return;
        socket.write(m_answers.Answer(request));
        socket.disconnectFromHost();
    }

    ServiceAnswers m_answers;
    QTcpServer m_server;
};

// A HOME whose preferences send the online requests to the local services.
class ChildHome
{
public:
    explicit ChildHome(const QString &servicesUrl)
    {
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", m_folder.path().toLocal8Bit());
        PREFS::Initialize();
        PREFS::Store(ServiceSettings::cWordCorpusURLRow, servicesUrl);
        PREFS::Store(ServiceSettings::cLexicalDatabaseURLRow, servicesUrl);
        PREFS::gPrefsDB.reset();
        qputenv("HOME", oldHome);
    }

    QString Path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// One program run by the benchmark: exec'd at once, its output discarded,
// ended by SIGTERM (the program's quit; the bare one simply ends) when it
// goes.
class Child
{
public:
    Child(const QString &program, const ChildHome &home, const VirtualDisplay &display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.Path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display.Name());
        std::vector<QByteArray> variables;
        for (const QString &variable : environment.toStringList())
            variables.push_back(variable.toLocal8Bit());
        std::vector<char *> envp;
        for (QByteArray &variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        QByteArray path = program.toLocal8Bit();
        char *const argv[] = {path.data(), nullptr};

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        m_started = MonotonicNanoseconds();
        if (posix_spawn(&m_pid, path.constData(), &files, nullptr, argv, envp.data()) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&files);
    }

    ~Child()
    {
        if (!IsRunning())
            return;
        kill(m_pid, SIGTERM);
        for (int waited = 0; waited < 5000 && IsRunning(); waited += 10)
            PumpFor(10);
        if (IsRunning()) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // CLOCK_MONOTONIC just before the exec.
    qint64 StartedNanoseconds() const { return m_started; }

    bool IsRunning()
    {
        if (m_pid <= 0)
            return false;
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            m_pid = 0;
        return m_pid > 0;
    }

    // VmRSS in KiB; -1 when the child is gone.
    long ResidentKiB() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
        if (m_pid <= 0 || !status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
        return -1;
    }

    // Processor time of all the child's threads so far.
    qint64 CpuNanoseconds() const
    {
        qint64 total = 0;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_pid));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile schedstat(tasks.filePath(task) + QStringLiteral("/schedstat"));
            if (schedstat.open(QIODevice::ReadOnly))
                total += schedstat.readAll().split(' ').value(0).toLongLong();
        }
        return total;
    }

    // Waits until the child has used almost no processor time for a while
    // (its searches over, the report written); false when that did not
    // happen within `timeoutMs` or the child is gone.
    bool AwaitQuiet(int timeoutMs)
    {
        constexpr qint64 kWindow = 300'000'000;        // ns
        constexpr qint64 kBudget = 3'000'000;          // ns of processor time within the window
        std::deque<std::pair<qint64, qint64>> samples; // (time, processor time)
        const qint64 deadline = MonotonicNanoseconds() + qint64(timeoutMs) * 1'000'000;
        while (IsRunning() && MonotonicNanoseconds() < deadline) {
            const qint64 now = MonotonicNanoseconds();
            samples.emplace_back(now, CpuNanoseconds());
            while (samples.size() > 1 && now - samples[1].first >= kWindow)
                samples.pop_front();
            if (now - samples.front().first >= kWindow
                && samples.back().second - samples.front().second <= kBudget)
                return true;
            PumpFor(20);
        }
        return false;
    }

private:
    pid_t m_pid = 0;
    qint64 m_started = 0;
};

// What every child shares: the display, the local services and the HOME.
struct ChildDesktop
{
    // The services know these words; any other finds nothing.
    explicit ChildDesktop(const QStringList &knownWords = {})
        : services(knownWords)
    {
    }

    VirtualDisplay display;
    LocalServices services;
    ChildHome home{services.Url()};
};

// Starts the program and waits for its first window to be mapped: the
// nanoseconds from just before the exec to the moment the benchmark learns of
// the map, or -1 when that took more than half a minute. The child is ended
// before this returns.
inline qint64 TimeToMap(const QString &program, ChildDesktop &desktop)
{
    VirtualDisplay &display = desktop.display;
    display.ForgetEvents();
    Child child(program, desktop.home, display);
    qint64 mapped = 0;
    if (!display.AwaitMap(30000, &mapped, [] { QCoreApplication::processEvents(); }))
        return -1;
    return mapped - child.StartedNanoseconds();
}

// Starts each program once, which writes the rest of a program's
// preferences and brings its files into the page cache, so that the runs
// measured are usual starts. False, having said why, when the display or a
// program's window cannot be had.
inline bool StartEachProgramOnce(ChildDesktop &desktop)
{
    if (!desktop.display.IsReady()) {
        std::fprintf(stderr, "The benchmark needs Xvfb with the XTEST extension (apt-get install xvfb).\n");
        return false;
    }
    std::printf("Children draw on the Xvfb display %s.\n", qPrintable(desktop.display.Name()));
    for (const QString &program : {Programs::German(), Programs::English(), Programs::Bare()}) {
        if (TimeToMap(program, desktop) < 0) {
            std::fprintf(stderr, "%s did not show its window.\n", qPrintable(program));
            return false;
        }
    }
    return true;
}

} // namespace bench
