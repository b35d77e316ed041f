#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The state of the current search, shared by the event loop and the
// cooperative search threads, and the routines that start and stop a search.
namespace PMC {

// Search word and hit
inline QString gSearchWord;
inline QString gHitWord;
inline qint64 gHitWordID = -1;
inline QString gHitWordSource;
inline bool gDirectHit = false;

// Running flags: set by whoever starts a search, cleared by the routine that
// receives its end.
inline bool gSynonymSearchRunning = false;
inline bool gFragmentSearchRunning = false;
inline bool gSoundexSearchRunning = false;
inline bool gULBaseformSearchRunning = false;
inline bool gULSynonymsSearchRunning = false;
inline bool gULThesaurusSearchRunning = false;
inline bool gULSachgebieteSearchRunning = false;
inline bool gWordNetSearchRunning = false;

// Result lists
inline QStringList gFragmentStart;
inline QStringList gFragmentEnd;
inline QStringList gFragmentAny;
inline QStringList gSoundexWords;
inline QStringList gSynonymWords;
inline QStringList gWordBaseform;
inline QStringList gWordType;
inline QStringList gWordSachgebiete;
inline QStringList gForbiddenSynonyms;

// Pairs of character offsets (start, end) of the report's styled runs.
inline QList<qint64> gBoldMarkers;
inline QList<qint64> gItalicMarkers;

inline bool gInternetError = false;
inline bool gRefreshReportRunning = false;
inline bool gShowAll = false;
// Pixels per step of the drawer-height animation, set at start-up from the
// processor class.
inline int gWindowStep = 20;

// Places the search window at the top right of the main screen, shows it and
// gives its search field the focus.
// The search window is the one App::Subsystems::searchWin answers; tests
// hand one in.
void ShowSearchWin();
void ShowSearchWin(QWidget *searchWin);

} // namespace PMC
