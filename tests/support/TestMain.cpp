#include "ChildTest.h"
#include "RecordingDesktop.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Gives every test a fresh recorder, so that messages of one test never
// show up in another. The last one stays installed until the program ends.
class FreshRecorder : public ::testing::EmptyTestEventListener
{
public:
    RecordingDesktop &Current() { return *m_recorder; }

private:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_installed.reset();
        m_recorder = std::make_unique<RecordingDesktop>();
        m_installed.emplace(*m_recorder);
    }

    std::unique_ptr<RecordingDesktop> m_recorder;
    std::optional<fw::Seam<fw::Desktop::Backend>::Override> m_installed;
};

FreshRecorder *g_freshRecorder = nullptr;

} // namespace

RecordingDesktop &Recorder()
{
    return g_freshRecorder->Current();
}

int main(int argc, char **argv)
{
    // Each test process gets a HOME of its own, so that nothing touches the
    // user's files.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    // Texts answer in English whatever the user's locale, as the tests
    // expect; a child test that runs in another language is started with
    // that locale in VOCABULARISTA_TEST_LOCALE.
    const QByteArray locale = qgetenv("VOCABULARISTA_TEST_LOCALE");
    qputenv("LC_ALL", locale.isEmpty() ? QByteArray("C.UTF-8") : locale);
    qunsetenv("LANGUAGE");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    if (!ChildTest::RegisterRequested(argc, argv))
        return 1;
    g_freshRecorder = new FreshRecorder; // the listener list owns it
    ::testing::UnitTest::GetInstance()->listeners().Append(g_freshRecorder);
    return RUN_ALL_TESTS();
}
