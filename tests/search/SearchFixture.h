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
#include "support/DictionaryFiles.h"
#include "support/EventLoopWaits.h"
#include "support/GermanEdition.h"
#include "support/ModuleState.h"
#include "support/QStringPrinting.h"
#include "support/RecordingDesktop.h"
#include "support/SearchStandIns.h"
#include "support/TestApp.h"
#include "search/ResultWinControls.h"
#include "core/SearchWinControls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace search_test {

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
        ResetSearchState();
        ResetDictionary();
        DIC::gSelectedLanguage = QStringLiteral("DE");
        m_searchWin = std::make_unique<FakeSearchWin>();
        m_drawer = std::make_unique<FakeDrawer>();
        useSpellChecker({QStringLiteral("Haus"), QStringLiteral("Maus"), QStringLiteral("Berlin")});
        StartGermanSpellChecker(app());
    }

    void TearDown() override
    {
        m_searchWin.reset(); // kills what still runs
        m_drawer.reset();
        ResetSearchState();
        ResetDictionary();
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
        ASSERT_TRUE(WaitUntil(&SearchDone, 20000));
    }

private:
    static void writeDatabase(const QString &path, const std::vector<Word> &words)
    {
        QList<WordRow> rows;
        for (std::size_t id = 0; id < words.size(); ++id) {
            const Word &word = words[id];
            rows.append({qint64(id), word.text, word.soundex >= 0 ? word.soundex : DIC::GetSoundex(word.text)});
        }
        QFile::remove(path);
        WriteWordDatabase(path, rows);
    }

    // Groups, the end marker, then each word's group keys.
    static void writeGroups(const QString &path, qint32 wordCount, const std::vector<Group> &groups)
    {
        GroupFile file;
        file.int32(qint32(groups.size()));
        for (const Group &group : groups)
            file.group(group.key, group.members);
        file.int64(0).int32(wordCount);
        for (qint32 word = 0; word < wordCount; ++word) {
            QList<qint32> keys;
            for (const Group &group : groups) {
                if (group.members.contains(word))
                    keys.append(group.key);
            }
            file.word(keys);
        }
        file.writeTo(path);
    }

    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<TestDictionaries>> m_dictionaries;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<FakeSearchWin> m_searchWin;
    std::unique_ptr<FakeDrawer> m_drawer;
};

} // namespace search_test
