#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class QMenu;

// The state of the current search, shared by the event loop and the
// cooperative search threads, and the routines that start and stop a search.
namespace PMC {

// Search word and hit
inline QString gSearchWord;
inline QString gHitWord;
inline qint64 gHitWordID = -1;
inline QString gHitWordSource;
inline bool gDirectHit = false;
// The search for gSearchWord was aborted after it started: its findings are
// gone, so the same word is searched again, and its answers ask nothing more.
// Set by SearchAbort, cleared as SearchNow starts the next search.
inline bool gSearchAborted = false;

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

// --- Search control (Control.cpp) ----------------------------------------

// Trimmed; the first character as typed, the rest in lower case.
QString NormalizeWord(const QString &word);
// The word alphabet: the letters of a search word, the blank and the hyphen.
inline constexpr QStringView kWordAlphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ üöäßÜÖÄ-";
// Only characters of the word alphabet, no hyphen first, and no longer than
// a word can be. The empty word passes.
bool CheckWord(const QString &word);
// Starts a search for the search field's text; run by the search timer.
void SearchNow();
// Whether the search word is known; starts the edition's online search. Lets
// no event through, so that the caller records the verdict before an answer
// can arrive.
bool CheckDirectHit();
// Stops what runs of the current search and forgets its findings.
void SearchAbort();
bool IsAnySearchRunning();
// The common end of every search: rebuilds the report, hides the progress
// wheel once nothing runs.
void SearchFinished();
// Places the search window at the top right of the main screen, shows it and
// gives its search field the focus.
void ShowSearchWin();
void ShowResultWin();
void HideResultWin();

// --- Local search chain (Chain.cpp) --------------------------------------

// The bodies of the search window's three threads.
void SynonymSearchThread_Run();
void FragmentSearchThread_Run();
void SoundexSearchThread_Run();
void FinishedSynonymSearch();
void FinishedFragmentSearch();
// Run on the event loop by the search window's FinishedSoundexSearchTimer.
void FinishedSoundexSearch();

// --- Result report (Report.cpp) ------------------------------------------

void RefreshReport();
// The height the drawer takes for the report it shows, within the space now
// under the search window.
int DrawerHeightForReport();

// --- Report lists (ReportLists.cpp) --------------------------------------

// A double-clicked parenthesised text of the report, both parentheses included.
void HandleClickCommand(const QString &command);
// `showAll` is the flag as the report's build took it when it began: a
// click during a build is for the build after it.
QString ArrayToString(const QStringList &list, bool showAll);
// One English part-of-speech group; `offset` is the length of the report
// text it will be appended to.
QString ArrayToStringENContexts(const QString &label, qint64 offset, bool showAll);
void CleanSynonyms();

// --- Online search completions (Completions.cpp) -------------------------

// `word` is the word of the request that answered, empty after a time-out;
// `firstTry` tells the first base-form request from its other-case retry.
void FinishedULBaseformSearch(bool error, bool found, const QString &word, bool firstTry);
void FinishedULSynonymsSearch(bool error, bool found, const QString &word);
void FinishedULThesaurusSearch(bool error, bool found, const QString &word);
void FinishedULSachgebieteSearch(bool error, bool found, const QString &word);
void FinishedWordNetSearch(bool error, bool found, const QString &word);
// The internet-failure message, once until an error-free answer clears it.
void ReportInternetError();

// --- Contextual menus (Menus.cpp) ----------------------------------------

// Appends the menu's items for the word to `base`; the search field's menu
// (`searchField`) has no item that opens a text window.
void ConstructContextualMenu(QMenu &base, const QString &word, bool searchField);
// Carries out the item whose caption is `command` for the word.
void DoContextualMenu(const QString &command, const QString &word);

} // namespace PMC
