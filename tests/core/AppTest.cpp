#include "core/App.h"
#include "core/PMDebug.h"
#include "core/PREFS.h"
#include "framework/Shell.h"
#include "support/RecordingDesktop.h"
#include "support/RecordingShell.h"
#include "support/SearchStandIns.h"

#include "framework/Desktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Subsystems that record the calls they receive.
class RecordingSubsystems : public App::Subsystems
{
public:
    bool InitializeDictionary() override
    {
        calls.append(QStringLiteral("DIC::Initialize"));
        preferencesReadyForDictionary = PREFS::gPrefsDB && PREFS::gPrefsDB->IsConnected();
        if (!dictionaryFailure.isEmpty())
            PMDebug::Error(dictionaryFailure);
        return dictionaryLoads;
    }
    void TerminateDictionary() override { calls.append(QStringLiteral("DIC::Terminate")); }
    bool IsDE() override { calls.append(QStringLiteral("DIC::IsDE")); return edition == "DE"; }
    bool IsEN() override { calls.append(QStringLiteral("DIC::IsEN")); return edition == "EN"; }
    QString SystemLanguage() override
    {
        calls.append(QStringLiteral("DIC::cSystemLanguage"));
        return country;
    }
    void InitializeSpellChecker() override { calls.append(QStringLiteral("SSC::Initialize")); }
    bool SetSpellCheckerLanguage(const QString &language) override
    {
        calls.append(QStringLiteral("SSC::SetLanguage(%1)").arg(language));
        return false;
    }
    void SetWindowStep(int step) override { calls.append(QStringLiteral("gWindowStep=%1").arg(step)); }
    void ShowSearchWin() override { calls.append(QStringLiteral("PMC::ShowSearchWin")); }
    void CreateResultWin() override { calls.append(QStringLiteral("ResultWin")); }
    void ShowAboutWindow() override { calls.append(QStringLiteral("AboutWindow")); }

    QStringList calls;
    QString edition = QStringLiteral("EN");
    QString country = QStringLiteral("US");
    bool dictionaryLoads = true;
    QString dictionaryFailure; // reported through PMDebug::Error when set
    bool preferencesReadyForDictionary = false;
};

// What sysctl answers by default: it knows none of the names asked.
const fw::Shell::Outcome kUnknownToSysctl{QStringLiteral("sysctl: cannot stat\n"), 255};

// An application object whose subsystems record the calls they receive.
class AppTest : public ::testing::Test
{
protected:
    AppTest()
        : app(argc, argv, QStringLiteral("Vocabularista 1.0 English"), subsystems)
    {
    }

    ~AppTest() override
    {
        PREFS::gPrefsDB.reset();
    }

    int argc = 1;
    char name[16] = "core_tests";
    char *argv[2] = {name, nullptr};
    RecordingSubsystems subsystems;
    QStringList &calls = subsystems.calls;
    QString &edition = subsystems.edition;
    bool &dictionaryLoads = subsystems.dictionaryLoads;
    bool &preferencesReadyForDictionary = subsystems.preferencesReadyForDictionary;
    App app;
    // Shell commands go into the same list as the subsystems' calls.
    RecordingShell shell{calls, kUnknownToSysctl};
    const fw::Seam<fw::Shell::Runner>::Override shellInstalled{shell};
};

} // namespace

TEST_F(AppTest, IsTheRegisteredApplication)
{
    EXPECT_EQ(App::Instance(), &app);
    EXPECT_EQ(app.LongVersion(), QStringLiteral("Vocabularista 1.0 English"));
}

// Boxes are titled with the product's name, as the search window is, not
// with the executable's.
TEST_F(AppTest, MessageBoxesSpeakOfTheProduct)
{
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Vocabularista"));
    QString title;
    QTimer::singleShot(0, [&title] {
        if (QWidget *const box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            box->close();
        }
    });
    fw::Desktop::Backend::Default().MsgBox(QStringLiteral("Program Error!"));
    EXPECT_EQ(title, QStringLiteral("Vocabularista"));
}

// A launcher or a script can tell a failed start-up from a normal end.
TEST(AppExitStatus, AFatalErrorEndsTheProgramWithStatusOne)
{
    const struct
    {
        const char *name;
        QString failure;
        int status;
    } cases[] = {
        {"normal start and quit", {}, 0},
        {"damaged dictionary", QStringLiteral("Selected word list file is corrupted!"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSubsystems subsystems;
        subsystems.dictionaryFailure = c.failure;
        const QStringList &calls = subsystems.calls;
        RecordingShell shell(subsystems.calls, kUnknownToSysctl);
        const fw::Seam<fw::Shell::Runner>::Override shellInstalled(shell);
        Recorder().messages.clear();
        int argc = 1;
        char name[16] = "core_tests";
        char *argv[2] = {name, nullptr};
        App started(argc, argv, QStringLiteral("Vocabularista 1.0 English"), subsystems);
        QObject context;
        // Quits like the user unless a fatal error did; ends a hanging loop.
        QTimer::singleShot(50, &context, [&started] { started.Quit(0); });
        QTimer::singleShot(5000, &context, [] { QCoreApplication::exit(-1); });
        EXPECT_EQ(started.Exec(), c.status);
        EXPECT_EQ(Recorder().messages.size(), c.failure.isEmpty() ? 0 : 1);
        // The start-up goes on after the error; the dictionary closes last.
        EXPECT_TRUE(calls.contains(QStringLiteral("PMC::ShowSearchWin")));
        EXPECT_EQ(calls.last(), QStringLiteral("DIC::Terminate"));
        PREFS::gPrefsDB.reset();
    }
}

TEST_F(AppTest, OpenRunsTheStartUpInOrder)
{
    app.Open();
    EXPECT_EQ(calls, QStringList({
                         QStringLiteral("DIC::Initialize"),
                         QStringLiteral("SSC::Initialize"),
                         QStringLiteral("DIC::IsDE"),
                         QStringLiteral("DIC::IsEN"),
                         QStringLiteral("DIC::cSystemLanguage"),
                         QStringLiteral("SSC::SetLanguage(en)"),
                         QStringLiteral("sysctl hw.cputype"),
                         QStringLiteral("gWindowStep=20"),
                         QStringLiteral("PMC::ShowSearchWin"),
                         QStringLiteral("ResultWin"),
                     }));
    EXPECT_TRUE(preferencesReadyForDictionary);
    EXPECT_TRUE(app.gDBLoaded);
    EXPECT_EQ(app.gSSCLanguage, QStringLiteral("en"));
    // A refused spell-checker language and missing processor data are no errors.
    EXPECT_TRUE(Recorder().messages.isEmpty());
}

TEST_F(AppTest, OpenGoesOnWithoutDictionaryAndEdition)
{
    dictionaryLoads = false;
    edition.clear();
    app.Open();
    EXPECT_FALSE(app.gDBLoaded);
    EXPECT_TRUE(app.gSSCLanguage.isEmpty());
    EXPECT_TRUE(calls.contains(QStringLiteral("SSC::SetLanguage()")));
    EXPECT_FALSE(calls.contains(QStringLiteral("DIC::cSystemLanguage")));
    EXPECT_EQ(calls.last(), QStringLiteral("ResultWin"));
}

TEST_F(AppTest, OpenWithProcessorClassFourAsksTheSpeed)
{
    shell.answers = {
        {QStringLiteral("sysctl hw.cputype"), {QStringLiteral("hw.cputype: 18\n"), 0}},
        {QStringLiteral("sysctl hw.cpusubtype"), {QStringLiteral("hw.cpusubtype: 11\n"), 0}},
        {QStringLiteral("sysctl hw.cpufrequency"), {QStringLiteral("hw.cpufrequency: 1250000000\n"), 0}},
    };
    app.Open();
    const qsizetype step = calls.indexOf(QStringLiteral("gWindowStep=40"));
    ASSERT_GE(step, 3);
    EXPECT_EQ(calls.mid(step - 3, 3), QStringList({QStringLiteral("sysctl hw.cputype"),
                                                   QStringLiteral("sysctl hw.cpusubtype"),
                                                   QStringLiteral("sysctl hw.cpufrequency")}));
}

TEST(App, SpellCheckerLanguageByEdition)
{
    const struct
    {
        bool isDE;
        bool isEN;
        const char *country;
        const char *expected;
        bool countryAsked;
    } cases[] = {
        {true, false, "US", "de", false},
        {false, true, "US", "en", true},
        {false, true, "us", "en", true},
        {false, true, "uS", "en", true},
        {false, true, "GB", "en_GB", true},
        {false, true, "gb", "en_GB", true},
        {false, true, "CA", "Multilingual", true},
        {false, true, "", "Multilingual", true},
        {false, false, "US", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.isDE ? " DE" : c.isEN ? " EN" : " none"));
        bool asked = false;
        const QString language = App::SpellCheckerLanguage(c.isDE, c.isEN, [&] {
            asked = true;
            return QString::fromUtf8(c.country);
        });
        EXPECT_EQ(language, QString::fromUtf8(c.expected));
        EXPECT_EQ(asked, c.countryAsked);
    }
}

TEST(App, WindowStepByProcessorClass)
{
    const struct
    {
        int cpuType;
        int speed;
        int expected;
        bool speedAsked;
    } cases[] = {
        {1, 2000, 20, false}, {2, 2000, 20, false}, {3, 2000, 80, false},
        {4, 1199, 60, true},  {4, 1200, 40, true},  {4, -1, 60, true},
        {5, 500, 30, false},  {6, 500, 20, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cpuType << " speed " << c.speed);
        bool asked = false;
        EXPECT_EQ(App::WindowStep(c.cpuType, [&] { asked = true; return c.speed; }), c.expected);
        EXPECT_EQ(asked, c.speedAsked);
    }
}

TEST_F(AppTest, CancelCloseNeverCancelsAndQuittingStaysSet)
{
    EXPECT_FALSE(app.IsQuitting());
    EXPECT_FALSE(app.CancelClose());
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_FALSE(app.CancelClose());
    EXPECT_TRUE(app.gAppIsQuitting);
}

TEST_F(AppTest, CloseTerminatesTheDictionary)
{
    app.Close();
    EXPECT_EQ(calls, QStringList(QStringLiteral("DIC::Terminate")));
}

TEST_F(AppTest, AboutCommandShowsTheAboutWindowAndIsHandled)
{
    EXPECT_TRUE(app.MI_About_Action());
    EXPECT_TRUE(app.MI_About_Action());
    EXPECT_EQ(calls, QStringList({QStringLiteral("AboutWindow"), QStringLiteral("AboutWindow")}));
}

TEST_F(AppTest, ActivateSelectsTheWholeSearchField)
{
    app.Activate(); // no search window yet: nothing to do

    search_test::FakeSearchWin searchWin(search_test::FakeSearchWin::Unwired);
    for (const QString &text : {QString(), QStringLiteral("Haus")}) {
        searchWin.calls.clear();
        searchWin.text = text;
        app.Activate();
        EXPECT_EQ(searchWin.calls, QStringList({QStringLiteral("front"), QStringLiteral("focus"),
                                                QStringLiteral("select 0 %1").arg(text.size())}));
    }
}

// Quitting begins at once, so that loops on their way stop early; the
// dictionary closes once control is back in the event loop.
TEST_F(AppTest, AFatalErrorQuitsThroughTheQuittingSequence)
{
    PMDebug::Error(QStringLiteral("Can't create the database file!"));
    EXPECT_EQ(Recorder().messages.size(), 1);
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_TRUE(calls.isEmpty());

    QCoreApplication::processEvents();
    EXPECT_EQ(calls, QStringList(QStringLiteral("DIC::Terminate")));
}

TEST(App, BuildDateCountsFrom1904)
{
    // The count is of local wall-clock seconds, without zone or daylight saving.
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime build(BuildDate().date(), BuildDate().time(), Qt::UTC);
    EXPECT_EQ(epoch.secsTo(build), 3257849268LL);
    EXPECT_EQ(BuildDate(), QDateTime(QDate(2007, 3, 27), QTime(14, 7, 48)));
}
