#include "EditionWriter.h"

#include "dictionary/Soundex.h"
#include "framework/SQLiteDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace dictgen {

namespace {

// Creating the indexes after the rows is faster than keeping them up to date.
// The index on wWord serves case-sensitive LIKE, the NOCASE one the
// case-insensitive LIKE. wID is not the rowid, so that no index covers
// "SELECT wID, wWord": a fragment search then scans the table in row order.
constexpr const char *kSchema =
    "PRAGMA journal_mode=OFF;"
    "PRAGMA synchronous=OFF;"
    "CREATE TABLE words (wID INTEGER NOT NULL, wWord TEXT NOT NULL, wSoundex INTEGER NOT NULL);";
constexpr const char *kIndexes =
    "CREATE UNIQUE INDEX words_wID ON words (wID);"
    "CREATE INDEX words_wWord ON words (wWord);"
    "CREATE INDEX words_wWord_nocase ON words (wWord COLLATE NOCASE);"
    "CREATE INDEX words_wSoundex ON words (wSoundex);"
    "ANALYZE;";

bool failed(sqlite3 *db, const QString &path)
{
    std::fprintf(stderr, "dictgen: %s: %s\n", qPrintable(path), sqlite3_errmsg(db));
    return false;
}

bool writeDatabase(const QStringList &words, const QString &path)
{
    const QString temporary = path + QStringLiteral(".tmp");
    QFile::remove(temporary);

    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    fw::sqlite::Database db(raw);
    if (rc != SQLITE_OK)
        return failed(raw, temporary);
    if (sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed(db.get(), temporary);

    sqlite3_stmt *rawInsert = nullptr;
    if (sqlite3_prepare_v2(db.get(), "INSERT INTO words (wID, wWord, wSoundex) VALUES (?, ?, ?)", -1,
                           &rawInsert, nullptr) != SQLITE_OK)
        return failed(db.get(), temporary);
    fw::sqlite::Statement insert(rawInsert);
    for (qsizetype id = 0; id < words.size(); ++id) {
        const QByteArray word = words.at(id).toUtf8();
        sqlite3_bind_int64(insert.get(), 1, id);
        sqlite3_bind_text(insert.get(), 2, word.constData(), int(word.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.get(), 3, DIC::GetSoundex(words.at(id)));
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            return failed(db.get(), temporary);
        sqlite3_reset(insert.get());
    }
    insert.reset();
    if (sqlite3_exec(db.get(), kIndexes, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed(db.get(), temporary);
    db.reset(); // the file is complete once the connection is closed

    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        std::fprintf(stderr, "dictgen: cannot rename %s\n", qPrintable(temporary));
        return false;
    }
    return true;
}

template<typename T>
void appendBigEndian(QByteArray &bytes, T value)
{
    char buffer[sizeof(T)];
    qToBigEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

// Groups with their members, the end-of-groups marker, then each word's
// group keys. The keys are the groups' positions.
bool writeGroupFile(const QStringList &words, const QList<QStringList> &groups, const QString &path)
{
    QHash<QString, qint32> idOf;
    idOf.reserve(words.size());
    for (qsizetype id = 0; id < words.size(); ++id)
        idOf.insert(words.at(id), qint32(id));

    QByteArray bytes;
    QList<QList<qint32>> groupsOfWord(words.size());
    appendBigEndian<qint32>(bytes, qint32(groups.size()));
    for (qsizetype key = 0; key < groups.size(); ++key) {
        const QStringList &members = groups.at(key);
        if (members.size() > 0x7fff) {
            std::fprintf(stderr, "dictgen: a synonym group has %lld members\n", qint64(members.size()));
            return false;
        }
        appendBigEndian<qint32>(bytes, qint32(key));
        appendBigEndian<qint16>(bytes, qint16(members.size()));
        for (const QString &member : members) {
            const qint32 id = idOf.value(member);
            appendBigEndian<qint32>(bytes, id);
            groupsOfWord[id].append(qint32(key));
        }
    }
    appendBigEndian<qint64>(bytes, 0);
    appendBigEndian<qint32>(bytes, qint32(words.size()));
    for (const QList<qint32> &keys : std::as_const(groupsOfWord)) {
        // Cutting the list would leave the two tables disagreeing.
        if (keys.size() > 0x7fff) {
            std::fprintf(stderr, "dictgen: a word belongs to %lld synonym groups\n", qint64(keys.size()));
            return false;
        }
        appendBigEndian<qint16>(bytes, qint16(keys.size()));
        for (const qint32 key : keys)
            appendBigEndian<qint32>(bytes, key);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "dictgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

QStringList OrderedWords(const EditionData &data)
{
    QStringList words(data.words.cbegin(), data.words.cend());
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        if (a.size() != b.size())
            return a.size() < b.size();
        const int folded = a.compare(b, Qt::CaseInsensitive);
        if (folded != 0)
            return folded < 0;
        return a < b;
    });
    return words;
}

bool WriteEdition(const EditionData &data, const QString &folder, const QString &edition)
{
    const QStringList words = OrderedWords(data);
    const QDir dir(folder);
    return writeDatabase(words, dir.filePath(QStringLiteral("DIC_DB_") + edition + QStringLiteral(".tdb")))
           && writeGroupFile(words, data.groups, dir.filePath(QStringLiteral("DIC_WL_") + edition + QStringLiteral(".tdb")));
}

} // namespace dictgen
