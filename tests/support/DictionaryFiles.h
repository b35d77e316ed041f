#pragma once

// The two data files of an edition, written from a test's own words: the
// word list database and the synonym-group file.

#include "framework/SQLiteDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>

// A row of a word list database.
struct WordRow
{
    qint64 id;
    QString word;
    qint32 soundex;
};

// Writes a word list database with the given rows; no index, so that rows
// may share an identifier.
inline void WriteWordDatabase(const QString &path, const QList<WordRow> &rows)
{
    fw::SQLiteDatabase db;
    db.SetDatabaseFile(path);
    ASSERT_TRUE(db.CreateDatabaseFile()) << db.ErrorMessage().toStdString();
    db.SQLExecute(QStringLiteral("CREATE TABLE words (wID INTEGER, wWord TEXT, wSoundex INTEGER)"));
    for (const WordRow &row : rows) {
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
    GroupFile &group(qint32 key, const QList<qint32> &members)
    {
        int32(key).int16(qint16(members.size()));
        for (qint32 member : members)
            int32(member);
        return *this;
    }
    // A word record: group count, keys.
    GroupFile &word(const QList<qint32> &keys)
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
        ASSERT_EQ(file.write(bytes), bytes.size());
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
