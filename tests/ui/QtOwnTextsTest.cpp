#include "framework/LocalizedText.h"
#include "framework/Translations.h"
#include "support/ChildTest.h"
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

// The program's own texts in German, as under a German locale.
class GermanTexts : public fw::LocalizedTextLookup
{
public:
    QString Lookup(const QString &key, const QString &englishDefault) override
    {
        return m_texts.Text(key, englishDefault);
    }

private:
    const fw::Translations m_texts = fw::Translations::Read(
        QStringLiteral(VOCABULARISTA_RESOURCES_DIR "/Translations.json"), QLocale(QStringLiteral("de_DE")));
    const fw::Seam<fw::LocalizedTextLookup>::Override m_installed{*this};
};

// A run in German from its start, in a process of its own: the texts are
// looked up once per run.
const bool kGermanRunDeclared = ChildTest::Declare("GermanWindowTexts", [] {
    const GermanTexts german;
    const QtOwnTexts qtTexts{QLocale(QStringLiteral("de_DE"))};
    EXPECT_EQ(ResultWin::Instance()->windowTitle(), QStringLiteral("Ergebnis"));
    const QAction *close = TextWinMenu::Instance()->MI_Close();
    EXPECT_EQ(close->text(), QStringLiteral("Fenster schließen"));
    EXPECT_EQ(close->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+W"));
});

} // namespace

// Under a German locale every caption is German, the drawer's title and the
// key names of the menus' shortcuts included.
TEST(QtOwnTexts, GermanRunShowsGermanCaptions)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), ChildTest::Arguments("GermanWindowTexts"));
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}
