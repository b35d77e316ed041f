#pragma once

#include "core/App.h"
#include "core/PREFS.h"
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "support/RecordingDesktop.h"
#include "support/TestApp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace dictionary_test {

// A row of a fixture word list database.
struct Row
{
    qint64 id;
    QString word;
    qint32 soundex;
};

// Writes a word list database with the given rows; no index, so that rows
// may share an identifier.
inline void writeWordDatabase(const QString &path, std::initializer_list<Row> rows)
{
    fw::SQLiteDatabase db;
    db.SetDatabaseFile(path);
    ASSERT_TRUE(db.CreateDatabaseFile()) << db.ErrorMessage().toStdString();
    db.SQLExecute(QStringLiteral("CREATE TABLE words (wID INTEGER, wWord TEXT, wSoundex INTEGER)"));
    for (const Row &row : rows) {
        fw::DatabaseRecord record;
        record.IntegerColumn(QStringLiteral("wID"), row.id);
        record.Column(QStringLiteral("wWord"), row.word);
        record.IntegerColumn(QStringLiteral("wSoundex"), row.soundex);
        db.InsertRecord(QStringLiteral("words"), record);
    }
    db.Commit();
    ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
    db.Close();
}

// The bytes of a synonym-group file, written field by field.
class GroupFile
{
public:
    GroupFile &int16(qint16 value) { return append(value); }
    GroupFile &int32(qint32 value) { return append(value); }
    GroupFile &int64(qint64 value) { return append(value); }

    // A group record: key, member count, members.
    GroupFile &group(qint32 key, std::initializer_list<qint32> members)
    {
        int32(key).int16(qint16(members.size()));
        for (qint32 member : members)
            int32(member);
        return *this;
    }
    // A word record: group count, keys.
    GroupFile &word(std::initializer_list<qint32> keys)
    {
        int16(qint16(keys.size()));
        for (qint32 key : keys)
            int32(key);
        return *this;
    }

    QByteArray bytes;

    void writeTo(const QString &path) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    template<typename T>
    GroupFile &append(T value)
    {
        char buffer[sizeof(T)];
        qToBigEndian(value, buffer);
        bytes.append(buffer, sizeof(T));
        return *this;
    }
};

// Puts the module back into its state at program start.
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

// Each test gets an application object, an application folder and a
// resource folder of its own, and a preferences database in a third one.
class DictionaryTest : public ::testing::Test
{
protected:
    explicit DictionaryTest(const QString &longVersion = QStringLiteral("Vocabularista 1.0 English"))
        : m_longVersion(longVersion)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("app"));
        QDir(m_root.path()).mkpath(QStringLiteral("Resources"));
        QDir(m_root.path()).mkpath(QStringLiteral("prefs"));
        m_app = std::make_unique<TestApp>(m_longVersion);
        PREFS::Initialize(folder(QStringLiteral("app")), folder(QStringLiteral("prefs")));
        resetDictionary();
        Recorder().messages.clear();
    }

    void TearDown() override
    {
        resetDictionary();
        PREFS::gPrefsDB.reset();
        m_app.reset();
    }

    fw::FolderItem folder(const QString &name) const { return fw::FolderItem(m_root.filePath(name)); }
    DIC::DataFolders dataFolders() const { return {folder(QStringLiteral("app")), folder(QStringLiteral("Resources"))}; }
    QString appPath(const QString &file) const { return m_root.filePath(QStringLiteral("app/") + file); }
    QString resourcePath(const QString &file) const { return m_root.filePath(QStringLiteral("Resources/") + file); }

    // The messages of PMDebug::Error so far, without the box's title.
    static QStringList errors()
    {
        const QString prefix = TT::ERR_Title() + QStringLiteral("\r\r");
        QStringList result;
        for (const QString &message : std::as_const(Recorder().messages))
            result.append(message.startsWith(prefix) ? message.mid(prefix.size()) : message);
        return result;
    }

    App &app() { return m_app->app(); }
    // A fresh application object, not quitting.
    void restartApp()
    {
        m_app.reset();
        m_app = std::make_unique<TestApp>(m_longVersion);
    }

private:
    QString m_longVersion;
    QTemporaryDir m_root;
    std::unique_ptr<TestApp> m_app;
};

} // namespace dictionary_test
