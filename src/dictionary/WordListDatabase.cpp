#include "DIC.h"

#include "core/App.h"
#include "core/PMDebug.h"
#include "framework/Thread.h"

#include <utility>

namespace DIC {

namespace {

QString withDatabaseMessage(const QString &text)
{
    return text + QStringLiteral(" (") + gWordDB->ErrorMessage() + QLatin1Char(')');
}

bool correct(QString &text, bool english);

// The rows of the hit lists that the last replacement took away. Code that
// reads the hit lists across a yield reads a copy (the search threads do),
// and a copy shares the rows it still reads, so freeing these frees nothing
// from under it.
struct ReplacedHits
{
    QList<qint64> ids;
    QStringList words;
};
ReplacedHits gReplaced;

// Replaces the hit lists by the rows of a record set that has at least one;
// stops early once the application is quitting. Each word is corrected as it
// is read, which leaves the lists as CorrectResult would, with one pass less.
int readHits(fw::RecordSet &rows)
{
    // The rows are gathered apart and replace the hit lists at the end: a
    // look-up that runs while this one yields (the direct-hit check beside a
    // search thread's) must neither get rows of ours nor leave us some of
    // its own.
    QList<qint64> ids;
    QStringList words;
    const bool english = IsEN();
    // The record set already stands on its first row; both queries select
    // wID, then wWord.
    while (!rows.Eof() && !App::InstanceIsQuitting()) {
        ids.append(rows.IdxIntegerField(1));
        QString word = rows.IdxField(2);
        correct(word, english);
        words.append(std::move(word));
        rows.MoveNext();
        fw::Yield();
    }
    const int count = int(words.size());
    // Fresh lists rather than cleared ones: a cleared list keeps its
    // capacity, and one search for a short fragment would hold megabytes for
    // the run. The old rows wait for ReleaseReplacedHits, outside the
    // search's time; rows replaced before them, if still held, go now, so
    // that no more than one set waits.
    gReplaced = {std::exchange(gHitID, std::move(ids)), std::exchange(gHitWord, std::move(words))};
    return count;
}

// Runs a list look-up; a query that finds rows replaces the hit lists with
// them, one that finds none leaves the lists as they were.
int lookUp(const QString &sql, const QString &failure)
{
    const auto rows = gWordDB->SQLSelect(sql);
    if (!rows) {
        PMDebug::Error(withDatabaseMessage(failure));
        return 0;
    }
    if (rows->Eof())
        return 0;
    return readHits(*rows);
}

// Corrects the text in place; false when nothing changed.
bool correct(QString &text, bool english)
{
    bool changed = false;

    // Only the first run of blanks shrinks to one.
    const qsizetype runStart = text.indexOf(QLatin1Char(' '));
    if (runStart >= 0) {
        qsizetype runEnd = runStart + 1;
        while (runEnd < text.size() && text.at(runEnd) == QLatin1Char(' '))
            ++runEnd;
        if (runEnd - runStart > 1) {
            text.replace(runStart, runEnd - runStart, QStringLiteral(" "));
            changed = true;
        }
    }

    // English verbs are stored as "to ...".
    if (english && text.size() > 3 && QStringView(text).left(3).compare(u"to ", Qt::CaseInsensitive) == 0) {
        text.remove(0, 3);
        changed = true;
    }
    return changed;
}

} // namespace

void ReleaseReplacedHits()
{
    gReplaced = {};
}

int FindWord(const QString &pattern, bool caseSensitive)
{
    // After Terminate the connection is gone; a search thread that still
    // asks finds nothing.
    if (!gWordDB)
        return 0;

    gWordDB->SQLExecute(caseSensitive ? QStringLiteral("PRAGMA case_sensitive_like=ON;")
                                      : QStringLiteral("PRAGMA case_sensitive_like=OFF"));
    if (gWordDB->Error()) {
        PMDebug::Error(withDatabaseMessage(QStringLiteral("Word list database can't switch case sensitiveness!")));
        // The box lets events through, among them a quit whose Close takes
        // the connection away.
        if (!gWordDB)
            return 0;
    }

    // Search words never hold a quote; for them the literal is the pattern
    // in quotes.
    return lookUp(QStringLiteral("SELECT wID, wWord FROM words WHERE wWord LIKE ") + fw::SQLStringLiteral(pattern),
                  QStringLiteral("Can't access word list database."));
}

int FindSoundex(qint32 code)
{
    if (!gWordDB)
        return 0;

    return lookUp(QStringLiteral("SELECT wID, wWord FROM words WHERE wSoundex = ") + QString::number(code),
                  QStringLiteral("Can't access soundex values."));
}

QString GetWord(qint64 id)
{
    if (!gWordDB)
        return {};

    QString word;
    const auto rows = gWordDB->SQLSelect(QStringLiteral("SELECT * FROM words WHERE wID = ") + QString::number(id));
    if (!rows)
        PMDebug::Error(withDatabaseMessage(QStringLiteral("Can't access word.")));
    else if (rows->Eof())
        PMDebug::Error(QStringLiteral("Can't access word at given index."));
    else if (rows->RecordCount() >= 2)
        PMDebug::Error(QStringLiteral("Can't access word. Index isn't unique."));
    else
        word = rows->Field("wWord");
    return CorrectWord(word);
}

void CorrectResult()
{
    // A look-up that runs while this loop yields leaves lists of its own,
    // corrected already; they must not be corrected again ("to to be" would
    // lose a second "to "), nor walked with the old list's indexes. So the
    // copy is corrected and taken only while the list is still the one it
    // was made from.
    const QStringList original = gHitWord;
    QStringList corrected = original;
    const bool english = IsEN();
    for (qsizetype i = corrected.size() - 1; i >= 0; --i) {
        QString word = corrected.at(i);
        if (correct(word, english))
            corrected[i] = word;
        fw::Yield();
    }
    if (gHitWord.isSharedWith(original))
        gHitWord = corrected;
}

QString CorrectWord(const QString &text)
{
    QString corrected = text;
    correct(corrected, IsEN());
    return corrected;
}

} // namespace DIC
