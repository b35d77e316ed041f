#include "Shell.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fw {

namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

class SpawnActions
{
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions &) = delete;
    SpawnActions &operator=(const SpawnActions &) = delete;

    posix_spawn_file_actions_t *get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

class SpawnAttributes
{
public:
    SpawnAttributes() { posix_spawnattr_init(&m_attributes); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    SpawnAttributes(const SpawnAttributes &) = delete;
    SpawnAttributes &operator=(const SpawnAttributes &) = delete;

    posix_spawnattr_t *get() { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

Shell::Outcome spawnFailure(int error)
{
    return {QString::fromLocal8Bit(std::strerror(error)), -1};
}

// posix_spawn starts the shell without copying this large process's page
// tables, which a fork (QProcess) would do. The command reads an empty stdin;
// its stdout and stderr share one pipe, so the output reads the way a
// terminal shows it.
Shell::Outcome runThroughShell(const QString &command)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return spawnFailure(errno);
    FileDescriptor readEnd(pipeEnds[0]);
    FileDescriptor writeEnd(pipeEnds[1]);

    // stdin last: the pipe may have been given descriptor 0 if it was free.
    SpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDERR_FILENO);
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // The command starts with no signal blocked and with the default
    // reaction to a closed pipe, whatever this process has set.
    SpawnAttributes attributes;
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(attributes.get(), &signalSet);
    sigaddset(&signalSet, SIGPIPE);
    posix_spawnattr_setsigdefault(attributes.get(), &signalSet);
    posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray commandBytes = command.toLocal8Bit();
    char shellPath[] = "/bin/sh";
    char dashC[] = "-c";
    char *const arguments[] = {shellPath, dashC, const_cast<char *>(commandBytes.constData()), nullptr};
    pid_t pid = -1;
    const int spawnError = ::posix_spawn(&pid, shellPath, actions.get(), attributes.get(), arguments, environ);
    writeEnd.reset(); // the output ends when the last writer, the command's side, closes
    if (spawnError != 0)
        return spawnFailure(spawnError);

    QByteArray output;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(readEnd.get(), buffer, sizeof buffer);
        if (count > 0)
            output.append(buffer, count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    readEnd.reset();

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return {QString::fromUtf8(output), -1};
    }
    // A command killed by a signal has no exit code.
    return {QString::fromUtf8(output), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

Shell::Runner &currentRunner()
{
    static Shell::Runner runner = runThroughShell;
    return runner;
}

} // namespace

void Shell::SetMode(int mode)
{
    // Asynchronous and interactive modes are not offered.
    Q_ASSERT(mode == 0);
    Q_UNUSED(mode);
}

void Shell::Execute(const QString &command)
{
    m_outcome = currentRunner()(command);
}

void Shell::SetRunner(Runner runner)
{
    currentRunner() = runner ? std::move(runner) : Runner(runThroughShell);
}

} // namespace fw
