#pragma once

// A small word list of the test's own, the stand-in windows, and the search
// state put back to its start values.

#include "core/App.h"
#include "dictionary/DIC.h"
#include "framework/StyledTextField.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "platform/SpellServer.h"
#include "platform/TestDictionaries.h"
#include "search/PMC.h"
#include "sources/Cocoa.h"
#include "sources/SSC.h"
#include "support/EventLoopWaits.h"
#include "support/RecordingDesktop.h"
#include "support/SearchStandIns.h"
#include "support/TestApp.h"
#include "ui/ResultWinControls.h"
#include "ui/SearchWinControls.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Texts in failure messages as text, line ends shown as "\r".
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << QString(text).replace(u'\r', QStringLiteral("\\r")).toStdString() << '"';
}

namespace search_test {

// Puts the search state back to its values at program start.
inline void resetSearchState()
{
    PMC::gSearchWord.clear();
    PMC::gHitWord.clear();
    PMC::gHitWordID = -1;
    PMC::gHitWordSource.clear();
    PMC::gDirectHit = false;
    PMC::gSynonymSearchRunning = false;
    PMC::gFragmentSearchRunning = false;
    PMC::gSoundexSearchRunning = false;
    PMC::gULBaseformSearchRunning = false;
    PMC::gULSynonymsSearchRunning = false;
    PMC::gULThesaurusSearchRunning = false;
    PMC::gULSachgebieteSearchRunning = false;
    PMC::gWordNetSearchRunning = false;
    for (QStringList *list : {&PMC::gFragmentStart, &PMC::gFragmentEnd, &PMC::gFragmentAny, &PMC::gSoundexWords,
                              &PMC::gSynonymWords, &PMC::gWordBaseform, &PMC::gWordType, &PMC::gWordSachgebiete,
                              &PMC::gForbiddenSynonyms})
        list->clear();
    PMC::gBoldMarkers.clear();
    PMC::gItalicMarkers.clear();
    PMC::gInternetError = false;
    PMC::gRefreshReportRunning = false;
    PMC::gShowAll = false;
    PMC::gWindowStep = 20;
}

inline void resetDictionary()
{
    DIC::gDE = false;
    DIC::gEN = false;
    DIC::gSelectedLanguage.clear();
    DIC::gWordDB.reset();
    DIC::gUL_Baseform.reset();
    DIC::gUL_Sachgebiete.reset();
    DIC::gUL_Synonyms.reset();
    DIC::gUL_Thesaurus.reset();
    DIC::gWordNet.reset();
    DIC::gGroupDict = {};
    DIC::gWordGroupsDict = {};
    DIC::gHitID.clear();
    DIC::gHitWord.clear();
}

// A word of the fixture list; its number is its place in the list. Its
// phonetic code is the program's own unless the test gives one.
struct Word
{
    QString text;
    qint32 soundex = -1;
};

// A synonym group: its key and the numbers of its member words.
struct Group
{
    qint32 key;
    QList<qint32> members;
};

// Each test gets an application object, the stand-in windows, and an empty
// search state; a test that needs a word list writes one with loadWords.
class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_app = std::make_unique<TestApp>(QStringLiteral("Vocabularista 1.0 Deutsch"));
        resetSearchState();
        resetDictionary();
        DIC::gSelectedLanguage = QStringLiteral("DE");
        m_searchWin = std::make_unique<FakeSearchWin>();
        m_drawer = std::make_unique<FakeDrawer>();
        useSpellChecker({QStringLiteral("Haus"), QStringLiteral("Maus"), QStringLiteral("Berlin")});
        SSC::Initialize();
        SSC::SetLanguage(QStringLiteral("de"));
        app().gSSCLanguage = QStringLiteral("de");
    }

    void TearDown() override
    {
        m_searchWin.reset(); // kills what still runs
        m_drawer.reset();
        resetSearchState();
        resetDictionary();
        Cocoa::AutoreleasePool.reset();
        platform::SetDictionaryFolder("/usr/share/hunspell");
        m_dictionaries.clear();
        m_app.reset();
    }

    // The words the spell checker knows, in both editions' languages.
    void useSpellChecker(std::initializer_list<QString> words)
    {
        // Earlier folders stay until the test ends: the checker may still be
        // loading from one of them.
        auto &dictionaries = *m_dictionaries.emplace_back(std::make_unique<TestDictionaries>());
        dictionaries.Add(QStringLiteral("de_DE"), words);
        dictionaries.Add(QStringLiteral("en_US"), words);
        platform::SetDictionaryFolder(dictionaries.Folder());
    }

    App &app() { return m_app->app(); }
    FakeSearchWin &searchWin() { return *m_searchWin; }
    FakeDrawer &drawer() { return *m_drawer; }

    // Writes and loads a word list of the edition with its synonym groups.
    void loadWords(const std::vector<Word> &words, const std::vector<Group> &groups = {},
                   const QString &edition = QStringLiteral("DE"))
    {
        DIC::gSelectedLanguage = edition;
        writeDatabase(m_folder.filePath(DIC::DataFolders::DatabaseFileName(edition)), words);
        writeGroups(m_folder.filePath(DIC::DataFolders::GroupFileName(edition)), qint32(words.size()), groups);
        const DIC::DataFolders folders{fw::FolderItem(m_folder.path()), fw::FolderItem(m_folder.path())};
        ASSERT_TRUE(DIC::LoadDB(edition, folders));
        ASSERT_TRUE(DIC::LoadWL(edition, folders));
        app().gDBLoaded = true;
        ASSERT_TRUE(Recorder().messages.isEmpty()) << Recorder().messages.join(u'|').toStdString();
    }

    // Types the word and runs the search as the search timer would, then
    // lets the whole local chain run to its end.
    void searchFor(const QString &word)
    {
        searchWin().text = word;
        PMC::SearchNow();
        waitForTheChain();
    }

    static void waitForTheChain()
    {
        ASSERT_TRUE(WaitUntil([] { return !PMC::IsAnySearchRunning() && !PMC::gRefreshReportRunning; }, 20000));
    }

private:
    static void writeDatabase(const QString &path, const std::vector<Word> &words)
    {
        QFile::remove(path);
        fw::SQLiteDatabase db;
        db.SetDatabaseFile(path);
        ASSERT_TRUE(db.CreateDatabaseFile()) << db.ErrorMessage().toStdString();
        db.SQLExecute(QStringLiteral("CREATE TABLE words (wID INTEGER, wWord TEXT, wSoundex INTEGER)"));
        for (std::size_t id = 0; id < words.size(); ++id) {
            const Word &word = words[id];
            fw::DatabaseRecord record;
            record.IntegerColumn(QStringLiteral("wID"), qint64(id));
            record.Column(QStringLiteral("wWord"), word.text);
            record.IntegerColumn(QStringLiteral("wSoundex"),
                                 word.soundex >= 0 ? word.soundex : DIC::GetSoundex(word.text));
            db.InsertRecord(QStringLiteral("words"), record);
        }
        db.Commit();
        ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
        db.Close();
    }

    // Groups, the end marker, then each word's group keys.
    static void writeGroups(const QString &path, qint32 wordCount, const std::vector<Group> &groups)
    {
        QByteArray bytes;
        const auto append = [&bytes](auto value) {
            char buffer[sizeof(value)];
            qToBigEndian(value, buffer);
            bytes.append(buffer, sizeof(value));
        };
        append(qint32(groups.size()));
        for (const Group &group : groups) {
            append(group.key);
            append(qint16(group.members.size()));
            for (const qint32 member : group.members)
                append(member);
        }
        append(qint64(0));
        append(wordCount);
        for (qint32 word = 0; word < wordCount; ++word) {
            QList<qint32> keys;
            for (const Group &group : groups) {
                if (group.members.contains(word))
                    keys.append(group.key);
            }
            append(qint16(keys.size()));
            for (const qint32 key : keys)
                append(key);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<TestDictionaries>> m_dictionaries;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<FakeSearchWin> m_searchWin;
    std::unique_ptr<FakeDrawer> m_drawer;
};

} // namespace search_test
