#include "core/PMDebug.h"
#include "framework/Shell.h"
#include "support/RecordingDesktop.h"
#include "support/RecordingShell.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What the shell answers for a command without a table entry.
const fw::Shell::Outcome kNotFound{QStringLiteral("sh: not found\n"), 127};

fw::Shell::Outcome ok(const char *output)
{
    return {QString::fromUtf8(output), 0};
}

} // namespace

TEST(PMDebug, ErrorShowsTitleEmptyLineAndMessage)
{
    PMDebug::Error(QStringLiteral("Can't create the database file!"));
    ASSERT_EQ(Recorder().messages.size(), 1);
    EXPECT_EQ(Recorder().messages.first(), QStringLiteral("Program Error!\r\rCan't create the database file!"));
}

TEST(PMDebug, ProcessorClassFromTypeAndSubtype)
{
    struct Case
    {
        fw::Shell::Outcome type;
        fw::Shell::Outcome subtype;
        int expected;
    };
    const Case cases[] = {
        {ok("hw.cputype: 18\n"), ok("hw.cpusubtype: 9\n"), 3},
        {ok("hw.cputype: 18\n"), ok("hw.cpusubtype: 10\n"), 4},
        {ok("hw.cputype: 18\n"), ok("hw.cpusubtype: 11\n"), 4},
        {ok("hw.cputype: 18\n"), ok("hw.cpusubtype: 100\n"), 5},
        {ok("hw.cputype: 7\n"), ok("hw.cpusubtype: 4\n"), 6},
        {ok("hw.cputype: 7\n"), ok("hw.cpusubtype: 3\n"), 2},
        {ok("HW.CPUTYPE: 7\n"), ok("hw.cpusubtype: 4\n"), 6}, // the name is matched ignoring case
        {ok("hw.cputype: 18\n"), ok("sysctl: unknown oid 'hw.cpusubtype'\n"), 1},
        {ok("hw.cputype: 18\n"), {QStringLiteral("hw.cpusubtype: 9\n"), 1}, 1},
        // Without the line end the last digit is cut off: 18 reads as 1.
        {ok("hw.cputype: 18"), ok("hw.cpusubtype: 100\n"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.result.toStdString() + " / " + c.subtype.result.toStdString());
        RecordingShell sysctl(kNotFound, {{QStringLiteral("sysctl hw.cputype"), c.type},
                                          {QStringLiteral("sysctl hw.cpusubtype"), c.subtype}});
        const fw::Seam<fw::Shell::Runner>::Override installed(sysctl);
        EXPECT_EQ(PMDebug::GetMacCPUType(), c.expected);
        EXPECT_EQ(sysctl.commands,
                  QStringList({QStringLiteral("sysctl hw.cputype"), QStringLiteral("sysctl hw.cpusubtype")}));
    }
    EXPECT_TRUE(Recorder().messages.isEmpty());
}

// A failed or unexpected first answer ends the query before the subtype is asked.
TEST(PMDebug, ProcessorClassOneWhenTheTypeQueryFails)
{
    const fw::Shell::Outcome failures[] = {
        {QStringLiteral("sysctl: cannot stat /proc/sys/hw/cputype: No such file or directory\n"), 255},
        ok("sysctl: unknown oid 'hw.cputype'\n"),
        {QStringLiteral("hw.cputype: 18\n"), 1},
    };
    for (const fw::Shell::Outcome &failure : failures) {
        RecordingShell sysctl(kNotFound, {{QStringLiteral("sysctl hw.cputype"), failure},
                                          {QStringLiteral("sysctl hw.cpusubtype"), ok("hw.cpusubtype: 9\n")}});
        const fw::Seam<fw::Shell::Runner>::Override installed(sysctl);
        EXPECT_EQ(PMDebug::GetMacCPUType(), 1);
        EXPECT_EQ(sysctl.commands, QStringList(QStringLiteral("sysctl hw.cputype")));
    }
}

TEST(PMDebug, ProcessorSpeedInMegahertz)
{
    struct Case
    {
        fw::Shell::Outcome answer;
        int expected;
    };
    const Case cases[] = {
        {ok("hw.cpufrequency: 1830000000\n"), 1830},
        {ok("hw.cpufrequency: 1200000000\n"), 1200},
        {ok("hw.cpufrequency: 1199999999\n"), 1199},
        {ok("sysctl: unknown oid 'hw.cpufrequency'\n"), -1},
        {{QStringLiteral("hw.cpufrequency: 1830000000\n"), 1}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.result.toStdString());
        RecordingShell sysctl(kNotFound, {{QStringLiteral("sysctl hw.cpufrequency"), c.answer}});
        const fw::Seam<fw::Shell::Runner>::Override installed(sysctl);
        EXPECT_EQ(PMDebug::GetMacCPUSpeed(), c.expected);
        EXPECT_EQ(sysctl.commands, QStringList(QStringLiteral("sysctl hw.cpufrequency")));
    }
}

// On this platform sysctl knows none of the three names.
TEST(PMDebug, RealSysctlGivesClassOneAndNoSpeed)
{
    EXPECT_EQ(PMDebug::GetMacCPUType(), 1);
    EXPECT_EQ(PMDebug::GetMacCPUSpeed(), -1);
}
