#include "RecordingDesktop.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

RecordingDesktop *g_recorder = nullptr;

// Gives every test a fresh recorder, so that messages of one test never
// show up in another.
class FreshRecorder : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        auto recorder = std::make_unique<RecordingDesktop>();
        g_recorder = recorder.get();
        fw::Desktop::SetBackend(std::move(recorder));
    }
};

} // namespace

RecordingDesktop &Recorder()
{
    return *g_recorder;
}

int main(int argc, char **argv)
{
    // Each test process gets a HOME of its own, so that nothing touches the
    // user's files.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRecorder);
    return RUN_ALL_TESTS();
}
