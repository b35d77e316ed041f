#include "Shell.h"

#include <QProcess>

namespace fw {

namespace {

class ShellRunner : public Shell::Runner
{
public:
    // Output is read the way a terminal shows it: stderr interleaved with stdout.
    Shell::Outcome Run(const QString &command) override
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        if (!process.waitForStarted(-1))
            return {process.errorString(), -1};
        process.closeWriteChannel();
        process.waitForFinished(-1);
        const QString output = QString::fromUtf8(process.readAll());
        if (process.exitStatus() == QProcess::CrashExit)
            return {output, -1};
        return {output, process.exitCode()};
    }
};

} // namespace

Shell::Runner &Shell::Runner::Default()
{
    static ShellRunner runner;
    return runner;
}

void Shell::SetMode(int mode)
{
    // Asynchronous and interactive modes are not offered.
    Q_ASSERT(mode == 0);
    Q_UNUSED(mode);
}

void Shell::Execute(const QString &command)
{
    m_outcome = Seam<Runner>::Get().Run(command);
}

} // namespace fw
