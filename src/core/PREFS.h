#pragma once

#include "framework/Files.h"
#include "framework/SQLiteDatabase.h"

#include <QString>
#include <QVariant>
#include <memory>

// Named preference values in a small SQLite file, found beside the
// application or in the user's preferences folder.
namespace PREFS {

inline QString gAppName = QStringLiteral("Vocabularista");
inline std::unique_ptr<fw::SQLiteDatabase> gPrefsDB;

// Opens the file beside the application or, when there is none, the one in
// the user's preferences folder, creating it there when missing. Several
// instances starting at once on a new home folder share one file: it
// appears complete or not at all.
void Initialize();
// The same with the two candidate folders given (tests use temporary ones).
void Initialize(const fw::FolderItem &applicationFolder, const fw::FolderItem &preferencesFolder);

// Creates gPrefsDB's file with its table, index and the three creation rows
// (Initialize has it made under a name of its own first).
void CreatePrefFile();

// The stored value with its kind restored; a null QVariant for no value
// (no row, or an error that has been reported). Without a connection, which
// Initialize has reported, neither reads nor writes, nor reports again.
QVariant Retrieve(const QString &name);
void Store(const QString &name, const QVariant &value);

// Kind codes of the pType column.
enum KindCode {
    KindNone = 0,
    KindInteger = 2,
    KindLong = 3,
    KindDouble = 5,
    KindDate = 7,
    KindText = 8,
    KindObject = 9,
    KindBoolean = 11,
    KindColor = 16,
};
int KindOf(const QVariant &value);

} // namespace PREFS
