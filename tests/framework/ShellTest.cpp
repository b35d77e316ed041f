#include "framework/Shell.h"
#include "support/RecordingShell.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(ShellTest, RunsThroughTheShellWithOutputAndExitCode)
{
    struct Case { const char *command; QString result; int errorCode; };
    const Case cases[] = {
        {"printf 'a b\\n' | tr ' ' '-'", QStringLiteral("a-b\n"), 0},
        {"echo out; echo err >&2; exit 3", QStringLiteral("out\nerr\n"), 3},
        {"printf 'Gr\\303\\274\\303\\237e'", QStringLiteral("Grüße"), 0},
        // More than a pipe holds: the output must be read while the command runs.
        {"head -c 200000 /dev/zero | tr '\\0' x", QString(200000, QLatin1Char('x')), 0},
        {"cat", QString(), 0}, // the command's stdin is empty, it never waits for input
        {"echo partial; kill -KILL $$", QStringLiteral("partial\n"), -1}, // killed: no exit code
    };
    fw::Shell shell;
    shell.SetMode(0);
    for (const Case &c : cases) {
        shell.Execute(QString::fromUtf8(c.command));
        EXPECT_EQ(shell.Result(), c.result) << c.command;
        EXPECT_EQ(shell.ErrorCode(), c.errorCode) << c.command;
    }

    shell.Execute(QStringLiteral("no-such-command-for-vocabularista"));
    EXPECT_EQ(shell.ErrorCode(), 127);
    EXPECT_TRUE(shell.Result().contains(QStringLiteral("not found"))) << shell.Result().toStdString();
}

TEST(ShellTest, RunnerCanBeReplacedAndRestored)
{
    RecordingShell recording({QStringLiteral("hw.cputype: 7\n"), 0});
    fw::Shell shell;
    {
        const fw::Seam<fw::Shell::Runner>::Override replaced(recording);
        shell.Execute(QStringLiteral("sysctl hw.cputype"));
        EXPECT_EQ(shell.Result(), QStringLiteral("hw.cputype: 7\n"));
        EXPECT_EQ(recording.commands, QStringList{QStringLiteral("sysctl hw.cputype")});
    }
    shell.Execute(QStringLiteral("exit 4"));
    EXPECT_EQ(shell.ErrorCode(), 4);
    EXPECT_EQ(recording.commands.size(), 1);
}
