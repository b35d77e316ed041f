#include "LowerScreen.h"

#include "ChildTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace LowerScreen {

namespace {

constexpr int kTop = 300;

// Runs beside the test in the child: without the screen in place, the test
// would prove nothing.
const bool kInPlaceDeclared = ChildTest::Declare("LowerScreenInPlace", [] {
    const QScreen *const screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->availableGeometry().top(), kTop);
});

} // namespace

::testing::AssertionResult Passes(const char *test)
{
    const QTemporaryDir folder;
    const QString configuration = folder.filePath(QStringLiteral("screen.json"));
    QFile file(configuration);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "no screen configuration written";
    file.write(
        QStringLiteral(R"({"screens": [{"name": "Lower", "x": 0, "y": %1, "width": 800, "height": 800}]})")
            .arg(kTop)
            .toUtf8());
    file.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + configuration);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                ChildTest::Arguments("LowerScreenInPlace", QString::fromUtf8(test)));
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return ::testing::AssertionFailure() << "still running after a minute";
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A name that matches no test would pass without running it.
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains(QStringLiteral("[  PASSED  ] 2 tests."));
    if (!passed)
        return ::testing::AssertionFailure() << output.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace LowerScreen
