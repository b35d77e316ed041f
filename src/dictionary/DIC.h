#pragma once

#include "dictionary/FuzzyCompare.h"
#include "dictionary/GroupTables.h"
#include "dictionary/Soundex.h"
#include "framework/Files.h"
#include "framework/SQLiteDatabase.h"
#include "sources/UL_Baseform.h"
#include "sources/UL_Sachgebiete.h"
#include "sources/UL_Synonyms.h"
#include "sources/UL_Thesaurus.h"
#include "sources/WordNetSocket.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The local dictionary of the language edition: its word list database, its
// synonym groups, and the online service clients of the run.
namespace DIC {

// --- Edition and life cycle ----------------------------------------------

inline bool gDE = false; // the German data file pair exists
inline bool gEN = false; // the English data file pair exists
inline QString gSelectedLanguage; // "DE" or "EN", or whatever the preference held

// Open from a successful LoadDB until Terminate; nullptr otherwise.
inline std::unique_ptr<fw::SQLiteDatabase> gWordDB;

inline std::unique_ptr<UL_Baseform> gUL_Baseform;
inline std::unique_ptr<UL_Sachgebiete> gUL_Sachgebiete;
inline std::unique_ptr<UL_Synonyms> gUL_Synonyms;
inline std::unique_ptr<UL_Thesaurus> gUL_Thesaurus;
inline std::unique_ptr<WordNetSocket> gWordNet;

// The two places where an edition's data files are looked for, in this order.
struct DataFolders
{
    fw::FolderItem application; // the folder that holds the application
    fw::FolderItem resources;   // see GetResourceFolder

    // The running application's folders.
    static DataFolders OfApplication();

    // The file by name in the folder; names match ignoring case, as on the
    // file system the data files were named for.
    static fw::FolderItem FileIn(const fw::FolderItem &folder, const QString &name);
    // The file beside the application if it is there, else in the resource folder.
    fw::FolderItem Find(const QString &name) const;

    // The names of an edition's word list database and synonym-group file.
    static QString DatabaseFileName(const QString &language);
    static QString GroupFileName(const QString &language);
};

// Chooses the edition, loads its data when its file pair exists, and creates
// the five clients. True when the database and the group file were loaded.
bool Initialize();
bool Initialize(const DataFolders &folders);
// Closes the database and releases the synonym groups when App::gDBLoaded holds.
void Terminate();

bool IsDE();
bool IsEN();

// Localized constants: the edition when nothing else names one, and the
// variant of the English spell checker.
QString cLanguageDefault();
QString cSystemLanguage();

// The edition for a long version text: "Deutsch", then "English" in the
// text, then the preference "DicLanguage", then cLanguageDefault (which is
// then stored as the preference).
QString ChooseEdition(const QString &longVersion);
// Whether the edition's database and group file lie together in one folder.
bool IsDBExisting(const QString &language, const DataFolders &folders);
// The executable's parent's parent's child "Resources".
fw::FolderItem GetResourceFolder();
// False when the file is in neither folder or the connection failed; the
// failure has then been reported and gWordDB is nullptr.
bool LoadDB(const QString &language, const DataFolders &folders);

// --- Synonym groups ------------------------------------------------------

// Group key -> member word numbers in file order (empty for a group without
// members).
inline GroupTable gGroupDict;
// Indexed by word number (0 to W - 1): the word's group keys in file order;
// empty for a word without groups.
inline WordGroupsTable gWordGroupsDict;

// Reads the edition's synonym-group file into the two tables.
bool LoadWL(const QString &language, const DataFolders &folders);

// --- Word list look-ups --------------------------------------------------

// The rows of the last FindWord or FindSoundex that found any, in the
// database's order; a look-up that finds nothing leaves them untouched.
inline QList<qint64> gHitID;
inline QStringList gHitWord;

// Frees the rows that look-ups have replaced. A look-up that replaces the
// hit lists keeps the old rows until this runs or the look-up after next:
// freeing a short fragment's hundreds of thousands of texts takes
// milliseconds that the search would otherwise wait for.
void ReleaseReplacedHits();

// The rows whose wWord is LIKE the pattern; returns the number of rows read.
int FindWord(const QString &pattern, bool caseSensitive);
// The rows whose wSoundex equals the code; returns the number of rows read.
int FindSoundex(qint32 code);
// The corrected wWord of the row with this wID; the empty text on failure.
QString GetWord(qint64 id);
// Passes every entry of gHitWord through CorrectWord.
void CorrectResult();
// Collapses the first run of blanks and, in the English edition, drops a
// leading "to ".
QString CorrectWord(const QString &text);

} // namespace DIC
