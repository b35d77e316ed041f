#include "dictionary/DIC.h"
#include "framework/Windows.h"
#include "search/PMC.h"
#include "sources/ServiceSettings.h"
#include "sources/TemporaryPreferences.h"
#include "support/RecordingDesktop.h"
#include "search/TextWindowOpener.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class MenusTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DIC::gSelectedLanguage.clear();
        PMC::gSynonymSearchRunning = false;
        PMC::gWordNetSearchRunning = false;
    }

    // Opens plain windows until the program counts `count` of them.
    void openWindowsUntil(int count)
    {
        while (fw::Windows::WindowCount() < count) {
            m_windows.push_back(std::make_unique<QWidget>());
            m_windows.back()->show();
        }
    }

private:
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

// The menu's items as captions ("-" for a separator) and their states:
// "+" enabled, "." disabled, "|" a separator.
struct MenuItems
{
    QStringList captions;
    QString states;
};

MenuItems itemsOf(const QMenu &menu)
{
    MenuItems items;
    for (const QAction *action : menu.actions()) {
        items.captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        items.states += action->isSeparator() ? QLatin1Char('|') : action->isEnabled() ? QLatin1Char('+') : QLatin1Char('.');
    }
    return items;
}

struct MenuCase
{
    const char *name;
    const char *word;
    bool searchField;
    const char *edition;
    bool searchRunning;
    int windows; // the program's window count while the menu is built; 0 leaves it
    QStringList captions;
    const char *states;
};

QStringList lookUps(const char *word, const char *secondSite)
{
    return {QStringLiteral("Search \"%1\" at...").arg(QString::fromUtf8(word)), QStringLiteral("Google"),
            QString::fromUtf8(secondSite), QStringLiteral("Wikipedia"), QStringLiteral("Wiktionary"),
            QStringLiteral("Wikiquote"), QStringLiteral("-"), QStringLiteral("Copy word"),
            QStringLiteral("Append word")};
}

const QStringList kNewWindow = {QStringLiteral("-"), QStringLiteral("Open new window")};
const QStringList kNoWord = {QStringLiteral("No word selected!")};

} // namespace

TEST_F(MenusTest, CaptionsAndStates)
{
    const MenuCase cases[] = {
        {"empty field", "", true, "DE", false, 0, kNoWord, "."},
        {"one character in the field", "H", true, "EN", false, 0, kNoWord, "."},
        {"one character in the report", "H", false, "EN", false, 0, kNoWord + kNewWindow, ".|+"},
        {"no word while a search runs", "", false, "DE", true, 0, kNoWord + kNewWindow, ".|."},
        {"two characters, German field", "Ha", true, "DE", false, 0,
         lookUps("Ha", "Uni Leipzig Wortschatz"), ".+++++|++"},
        {"English field, as typed", " haus Tür ", true, "EN", false, 0,
         lookUps(" haus Tür ", "WordNet Online"), ".+++++|++"},
        {"German report", "Straße", false, "DE", false, 0,
         lookUps("Straße", "Uni Leipzig Wortschatz") + kNewWindow, ".+++++|++|+"},
        {"report, neither edition", "Haus", false, "", false, 0,
         lookUps("Haus", "Uni Leipzig Wortschatz") + kNewWindow, ".+++++|++|+"},
        {"report while a search runs", "Haus", false, "EN", true, 0,
         lookUps("Haus", "WordNet Online") + kNewWindow, ".+++++|++|."},
        {"report at 11 windows", "Haus", false, "EN", false, 11,
         lookUps("Haus", "WordNet Online") + kNewWindow, ".+++++|++|+"},
        {"report at 12 windows", "Haus", false, "EN", false, 12,
         lookUps("Haus", "WordNet Online") + kNewWindow, ".+++++|++|."},
        {"a word with an ampersand", "A&B", true, "EN", false, 0,
         QStringList{QStringLiteral("Search \"A&&B\" at...")} + lookUps("A&B", "WordNet Online").mid(1),
         ".+++++|++"},
    };
    for (const MenuCase &c : cases) {
        SCOPED_TRACE(c.name);
        DIC::gSelectedLanguage = QString::fromUtf8(c.edition);
        PMC::gWordNetSearchRunning = c.searchRunning;
        if (c.windows > 0)
            openWindowsUntil(c.windows);
        ASSERT_TRUE(c.windows == 0 || fw::Windows::WindowCount() == c.windows);

        QMenu menu;
        menu.addAction(QStringLiteral("kept"));
        PMC::ConstructContextualMenu(menu, QString::fromUtf8(c.word), c.searchField);
        const MenuItems items = itemsOf(menu);
        EXPECT_EQ(items.captions.value(0), QStringLiteral("kept")) << "items are appended";
        EXPECT_EQ(items.captions.mid(1).join(QLatin1Char('|')).toStdString(),
                  c.captions.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(items.states.mid(1).toStdString(), c.states);
    }
}

// Each look-up opens one URL, exactly as built: the word's UTF-8 bytes
// percent-encoded, the portal's its Windows-1252 bytes.
TEST_F(MenusTest, LookUpURLs)
{
    struct Case
    {
        const char *edition;
        const char *command;
        const char *word;
        const char *url;
    };
    const Case cases[] = {
        {"DE", "Google", "Haus",
         "http://www.google.de/search?hl=de&q=define%3AHaus&btnG=Google-Suche&meta=lr%3Dlang_de"},
        {"DE", "Google", "Straße",
         "http://www.google.de/search?hl=de&q=define%3AStra%C3%9Fe&btnG=Google-Suche&meta=lr%3Dlang_de"},
        {"EN", "Google", "Haus",
         "http://www.google.com/search?hl=en&q=define%3AHaus&btnG=Google+Search&meta=lr%3Dlang_en"},
        {"EN", "Google", "Straße",
         "http://www.google.com/search?hl=en&q=define%3AStra%C3%9Fe&btnG=Google+Search&meta=lr%3Dlang_en"},
        {"", "Google", "Haus",
         "http://www.google.com/search?hl=en&q=define%3AHaus&btnG=Google+Search&meta=lr%3Dlang_en"},
        {"DE", "Uni Leipzig Wortschatz", "Haus",
         "http://wortschatz.uni-leipzig.de/cgi-portal/de/wort_www?site=10&Wort=Haus"},
        {"DE", "Uni Leipzig Wortschatz", "Straße",
         "http://wortschatz.uni-leipzig.de/cgi-portal/de/wort_www?site=10&Wort=Stra%DFe"},
        {"EN", "Uni Leipzig Wortschatz", "Straße",
         "http://wortschatz.uni-leipzig.de/cgi-portal/de/wort_www?site=10&Wort=Stra%DFe"},
        {"DE", "WordNet Online", "Straße",
         "http://wordnetweb.princeton.edu/perl/webwn?o2=&o0=1&o7=&o5=&o1=1&o6=&o4=&o3=&s=Stra%C3%9Fe"},
        {"EN", "WordNet Online", "Haus",
         "http://wordnetweb.princeton.edu/perl/webwn?o2=&o0=1&o7=&o5=&o1=1&o6=&o4=&o3=&s=Haus"},
        {"EN", "WordNet Online", "Straße",
         "http://wordnetweb.princeton.edu/perl/webwn?o2=&o0=1&o7=&o5=&o1=1&o6=&o4=&o3=&s=Stra%C3%9Fe"},
        {"DE", "Wikipedia", "Haus", "http://de.wikipedia.org/wiki/Haus"},
        {"DE", "Wikipedia", "Straße", "http://de.wikipedia.org/wiki/Stra%C3%9Fe"},
        {"EN", "Wikipedia", "Haus", "http://en.wikipedia.org/wiki/Haus"},
        {"EN", "Wikipedia", "Straße", "http://en.wikipedia.org/wiki/Stra%C3%9Fe"},
        {"DE", "Wiktionary", "Haus", "http://de.wiktionary.org/wiki/Haus"},
        {"DE", "Wiktionary", "Straße", "http://de.wiktionary.org/wiki/Stra%C3%9Fe"},
        {"EN", "Wiktionary", "Haus", "http://en.wiktionary.org/wiki/Haus"},
        {"EN", "Wiktionary", "Straße", "http://en.wiktionary.org/wiki/Stra%C3%9Fe"},
        {"DE", "Wikiquote", "Haus", "http://de.wikiquote.org/wiki/Haus"},
        {"DE", "Wikiquote", "Straße", "http://de.wikiquote.org/wiki/Stra%C3%9Fe"},
        {"EN", "Wikiquote", "Haus", "http://en.wikiquote.org/wiki/Haus"},
        {"EN", "Wikiquote", "Straße", "http://en.wikiquote.org/wiki/Stra%C3%9Fe"},
        {"", "Wikiquote", "Haus", "http://en.wikiquote.org/wiki/Haus"},
        // Commands are matched ignoring case; a blank is written %20.
        {"DE", "WIKIPEDIA", "Öffentlicher Dienst",
         "http://de.wikipedia.org/wiki/%C3%96ffentlicher%20Dienst"},
        {"DE", "uni leipzig wortschatz", "Öl-Ölung",
         "http://wortschatz.uni-leipzig.de/cgi-portal/de/wort_www?site=10&Wort=%D6l-%D6lung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.command + " " + c.word);
        Recorder().urls.clear();
        Recorder().clipboard = QStringLiteral("untouched");
        DIC::gSelectedLanguage = QString::fromUtf8(c.edition);
        PMC::DoContextualMenu(QString::fromUtf8(c.command), QString::fromUtf8(c.word));
        ASSERT_EQ(Recorder().urls.size(), 1);
        EXPECT_EQ(Recorder().urls.first().toStdString(), c.url);
        EXPECT_EQ(Recorder().clipboard.toStdString(), "untouched");
    }
}

// The portal and the lexical database's page follow the services' settings.
TEST_F(MenusTest, LookUpsFollowTheServiceSettings)
{
    {
        TemporaryPreferences preferences;
        preferences.Store(QStringLiteral("WordCorpusURL"), QStringLiteral("http://127.0.0.1:8089/corpus"));
        preferences.Store(QStringLiteral("LexicalDatabaseURL"), QStringLiteral("http://lexicon.example"));
        ServiceSettings::Load();
    }
    PMC::DoContextualMenu(QStringLiteral("Uni Leipzig Wortschatz"), QStringLiteral("Haus"));
    PMC::DoContextualMenu(QStringLiteral("WordNet Online"), QStringLiteral("Haus"));
    ServiceSettings::Load();
    EXPECT_EQ(Recorder().urls.join(QLatin1Char(' ')).toStdString(),
              "http://127.0.0.1:8089/corpus/cgi-portal/de/wort_www?site=10&Wort=Haus "
              "http://lexicon.example/perl/webwn?o2=&o0=1&o7=&o5=&o1=1&o6=&o4=&o3=&s=Haus");
}

TEST_F(MenusTest, CopyAndAppendWord)
{
    struct Case
    {
        const char *clipboard;
        const char *command;
        const char *after;
    };
    const Case cases[] = {
        {"", "Copy word", "Straße"},
        {"Haus", "Copy word", "Straße"},
        {"", "Append word", "Straße"},
        {"Haus", "Append word", "Haus Straße"},
        {"Haus ", "append WORD", "Haus  Straße"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " onto \"" + c.clipboard + "\"");
        Recorder().clipboard = QString::fromUtf8(c.clipboard);
        PMC::DoContextualMenu(QString::fromUtf8(c.command), QStringLiteral("Straße"));
        EXPECT_EQ(Recorder().clipboard.toStdString(), c.after);
        EXPECT_TRUE(Recorder().urls.isEmpty());
    }
}

TEST_F(MenusTest, OnlyTheNewWindowItemOpensATextWindow)
{
    struct RecordingOpener : TextWindowOpener
    {
        void OpenNewTextWindow() override { ++opened; }
        int opened = 0;
    } opener;

    // Without the windows' opener nothing happens.
    PMC::DoContextualMenu(QStringLiteral("Open new window"), QStringLiteral("Haus"));

    fw::Seam<TextWindowOpener>::Override installed(opener);
    const QStringList others = {QStringLiteral("Search \"Haus\" at..."), QStringLiteral("No word selected!"),
                                QStringLiteral("-"), QString(), QStringLiteral("Open")};
    Recorder().clipboard = QStringLiteral("kept");
    for (const QString &command : others)
        PMC::DoContextualMenu(command, QStringLiteral("Haus"));
    EXPECT_EQ(opener.opened, 0);
    EXPECT_EQ(Recorder().clipboard, QStringLiteral("kept"));
    EXPECT_TRUE(Recorder().urls.isEmpty());

    PMC::DoContextualMenu(QStringLiteral("open new WINDOW"), QString());
    EXPECT_EQ(opener.opened, 1);
}
