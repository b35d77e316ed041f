#include "support/ChildTest.h"
#include "support/QStringPrinting.h"
#include "support/SteppedStartup.h"
#include "ui/QtOwnTexts.h"
#include "ui/ResultWin.h"
#include "ui/TextWinMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString closeShortcutText()
{
    return QKeySequence(Qt::CTRL | Qt::Key_W).toString(QKeySequence::NativeText);
}

// The first item of a text field's own menu.
QString fieldMenuUndo()
{
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    return menu->actions().value(0) ? menu->actions().at(0)->text() : QString();
}

} // namespace

// German locales get Qt's German texts, English ones and "C" keep Qt's own;
// the texts are back to English once the object is gone.
TEST(QtOwnTexts, FollowTheUsersLanguage)
{
    struct Case
    {
        const char *locale;
        bool installed;
        const char *shortcut;
    };
    const Case cases[] = {
        {"de_DE", true, "Strg+W"},
        {"de_AT", true, "Strg+W"},
        {"en_US", false, "Ctrl+W"},
        {"en_GB", false, "Ctrl+W"},
        {"C", false, "Ctrl+W"},
    };
    const QString englishUndo = fieldMenuUndo();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        {
            const QtOwnTexts texts{QLocale(QString::fromLatin1(c.locale))};
            EXPECT_EQ(texts.IsInstalled(), c.installed);
            EXPECT_EQ(closeShortcutText(), QString::fromLatin1(c.shortcut));
            EXPECT_EQ(fieldMenuUndo() != englishUndo, c.installed) << qPrintable(fieldMenuUndo());
        }
        EXPECT_EQ(closeShortcutText(), QStringLiteral("Ctrl+W"));
        EXPECT_EQ(fieldMenuUndo(), englishUndo);
    }
}

namespace {

// The program in German from its start, in a process of its own started
// under a German locale: Qt's texts come from what the start-up installs.
const bool kGermanRunDeclared = ChildTest::Declare("GermanWindowTexts", [] {
    SteppedSubsystems subsystems([] {
        EXPECT_EQ(ResultWin::Instance()->windowTitle(), QStringLiteral("Ergebnis"));
        const QAction *close = TextWinMenu::Instance()->MI_Close();
        EXPECT_EQ(close->text(), QStringLiteral("Fenster schließen"));
        EXPECT_EQ(close->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+W"));
    });
    int argc = 1;
    char arg0[] = "ui_tests";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(RunVocabularista(argc, argv, QStringLiteral("Vocabularista 1.0 Deutsch"), subsystems), 0);
});

} // namespace

// Under a German locale every caption is German, the drawer's title and the
// key names of the menus' shortcuts included.
TEST(QtOwnTexts, GermanRunShowsGermanCaptions)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VOCABULARISTA_TEST_LOCALE"), QStringLiteral("de_DE.UTF-8"));
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(), ChildTest::Arguments("GermanWindowTexts"));
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}
