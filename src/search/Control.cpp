#include "PMC.h"

#include "Shared.h"
#include "core/App.h"
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/Desktop.h"
#include "framework/Memory.h"
#include "framework/Thread.h"
#include "sources/SSC.h"
#include "sources/UL_HTTPSocket.h"
#include "sources/ValueLimits.h"
#include "search/ResultWinControls.h"
#include "core/SearchWinControls.h"

#include <QColor>

namespace PMC {

namespace {

const QColor kUnknownColor(200, 0, 0);

// Closes a client whose connection is open and clears its flag; a client
// without one keeps its flag until its own answer arrives.
template<typename Client>
void closeIfConnected(const std::unique_ptr<Client> &client, bool &running)
{
    if (client && client->IsConnected()) {
        client->Close();
        running = false;
    }
}

void killIfRunning(fw::Thread &thread, bool &running)
{
    if (thread.State() == fw::Thread::Running) {
        thread.Kill();
        running = false;
    }
}

// Whether the search that SearchNow is starting still stands after events got
// through: a search timer that fired there has aborted it (its retry searches
// again), or the application has begun to quit. The first link then never
// runs, and its flag, which nothing else would clear, goes down here.
bool stillStarting(bool &firstLinkRunning)
{
    if (!gSearchAborted && !App::InstanceIsQuitting())
        return true;
    firstLinkRunning = false;
    return false;
}

} // namespace

QString NormalizeWord(const QString &word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    return trimmed.left(1) + trimmed.mid(1).toLower();
}

// A character test rather than a case-insensitive pattern: case folding
// would let look-alikes such as the Kelvin sign pass for "k". A word longer
// than any word can be is refused before its characters are looked at: as a
// look-up pattern it would overrun the database's pattern limit.
bool CheckWord(const QString &word)
{
    if (word.size() > ValueLimits::kMaxWordLength || word.startsWith(u'-'))
        return false;
    for (const QChar c : word) {
        if (!kWordAlphabet.contains(c))
            return false;
    }
    return true;
}

void SearchNow()
{
    SearchWinControls *const searchWin = SearchWinControls::Instance();
    if (!searchWin)
        return;

    const QString word = NormalizeWord(searchWin->UserInputText());
    // Case-sensitive: "Haus" after "haus" is a new search. A search that was
    // aborted has nothing left to show, however little the word changed.
    if (word == gSearchWord && !gSearchAborted)
        return;

    SearchAbort();
    gSearchAborted = false;

    if (word.size() < 2 || !CheckWord(word)) {
        gSearchWord.clear();
        gDirectHit = false;
        HideResultWin();
        return;
    }

    searchWin->SetProgressWheelVisible(true);
    gSearchWord = word;
    // Recorded before any event gets through: an online answer that arrives
    // in the pumps below must find a word of the list as a hit with its
    // number, and its own findings must not be overwritten afterwards.
    gDirectHit = CheckDirectHit();

    // The first local search's flag goes up before the pumps as well: a
    // completion in there then sees a search under way and leaves the wheel
    // turning, and a search timer that fires there aborts this search rather
    // than starting another one inside it. The thread itself runs after the
    // first report.
    fw::Thread &first = gDirectHit ? searchWin->SynonymSearchThread() : searchWin->FragmentSearchThread();
    bool &firstLinkRunning = gDirectHit ? gSynonymSearchRunning : gFragmentSearchRunning;
    first.Kill();
    if (App::InstanceIsQuitting())
        return;
    firstLinkRunning = true;

    fw::DoEvents(8);
    if (!stillStarting(firstLinkRunning))
        return;
    RefreshReport();
    if (!stillStarting(firstLinkRunning))
        return;
    first.Run();
}

bool CheckDirectHit()
{
    SearchWinControls *const searchWin = SearchWinControls::Instance();
    bool known = false;

    if (App::InstanceDBLoaded()) {
        int found = DIC::FindWord(gSearchWord, true);
        if (found < 1)
            found = DIC::FindWord(gSearchWord, false);
        known = found >= 1 && !DIC::gHitWord.isEmpty() && !DIC::gHitID.isEmpty();
    }

    if (known) {
        gHitWord = DIC::gHitWord.first();
        gHitWordID = DIC::gHitID.first();
        gHitWordSource = QStringLiteral("Vocabularista");
    } else {
        gHitWord.clear();
        gHitWordSource.clear();
        gHitWordID = -1;
    }

    if (!known && !gSearchWord.contains(u' ')) {
        const QString language = App::InstanceSSCLanguage();
        QString accepted;
        if (SSC::CheckString(gSearchWord, language)) {
            accepted = gSearchWord;
        } else {
            const QString otherCase = UL_HTTPSocket::ChangeCase(gSearchWord);
            if (SSC::CheckString(otherCase, language))
                accepted = otherCase;
        }
        if (!accepted.isEmpty()) {
            gSearchWord = accepted;
            gHitWord = accepted;
            gHitWordSource = TT::REP_SystemDictionary();
            known = true;
        }
    }

    // The clients exist for the whole run; without one (a test's dictionary)
    // no flag is set that nothing would ever clear.
    if (DIC::IsDE()) {
        if (DIC::gUL_Baseform) {
            gULBaseformSearchRunning = true;
            DIC::gUL_Baseform->Check(gSearchWord);
        }
    } else if (DIC::IsEN()) {
        if (DIC::gWordNet) {
            gWordNetSearchRunning = true;
            DIC::gWordNet->Check(gSearchWord);
        }
    }

    if (searchWin)
        searchWin->SetUserInputTextColor(known ? kKnownWordColor : kUnknownColor);
    return known;
}

void SearchAbort()
{
    if (SearchWinControls *const searchWin = SearchWinControls::Instance()) {
        killIfRunning(searchWin->SynonymSearchThread(), gSynonymSearchRunning);
        killIfRunning(searchWin->FragmentSearchThread(), gFragmentSearchRunning);
        killIfRunning(searchWin->SoundexSearchThread(), gSoundexSearchRunning);
    }

    closeIfConnected(DIC::gUL_Baseform, gULBaseformSearchRunning);
    closeIfConnected(DIC::gUL_Sachgebiete, gULSachgebieteSearchRunning);
    closeIfConnected(DIC::gUL_Synonyms, gULSynonymsSearchRunning);
    closeIfConnected(DIC::gUL_Thesaurus, gULThesaurusSearchRunning);
    closeIfConnected(DIC::gWordNet, gWordNetSearchRunning);

    gSynonymWords.clear();
    gSoundexWords.clear();
    gFragmentStart.clear();
    gFragmentEnd.clear();
    gFragmentAny.clear();
    gWordBaseform.clear();
    gWordType.clear();
    gWordSachgebiete.clear();
    gForbiddenSynonyms.clear();

    gHitWord.clear();
    gHitWordSource.clear();
    gHitWordID = -1;
    gDirectHit = false;
    gSearchAborted = true;

    if (SearchWinControls *const searchWin = SearchWinControls::Instance())
        searchWin->SetProgressWheelVisible(false);
}

bool IsAnySearchRunning()
{
    return gFragmentSearchRunning || gSoundexSearchRunning || gSynonymSearchRunning
        || gULBaseformSearchRunning || gULSynonymsSearchRunning || gULThesaurusSearchRunning
        || gULSachgebieteSearchRunning || gWordNetSearchRunning;
}

void SearchFinished()
{
    RefreshReport();
    if (!IsAnySearchRunning()) {
        if (SearchWinControls *const searchWin = SearchWinControls::Instance())
            searchWin->SetProgressWheelVisible(false);
        // The rows of a short fragment's look-up, hundreds of thousands of
        // them, are freed once the report is up, and leave the heap full of
        // holes that would stay resident; those go back once the user
        // pauses. Neither happens in the middle of a search.
        const auto stillIdle = [] { return !IsAnySearchRunning(); };
        fw::Memory::ReleaseOnNextPass(DIC::ReleaseReplacedHits, stillIdle);
        fw::Memory::ReturnFreePagesWhenIdle(std::chrono::seconds(1), stillIdle);
    }
}

void ShowSearchWin()
{
    SearchWinControls *const searchWin = SearchWinControls::Instance();
    if (!searchWin)
        return;
    searchWin->MoveTo(fw::Desktop::ScreenGeometry().width() - searchWin->Geometry().width() - 2, 24);
    searchWin->Show();
    if (!searchWin->UserInputHasFocus())
        searchWin->FocusUserInput();
}

void ShowResultWin()
{
    SearchWinControls *const searchWin = SearchWinControls::Instance();
    ResultWinControls *const drawer = ResultWinControls::Instance();
    if (drawer && !drawer->IsVisible()) {
        // Showing the drawer would otherwise take the field's selection away.
        const int selStart = searchWin ? searchWin->UserInputSelStart() : 0;
        const int selLength = searchWin ? searchWin->UserInputSelLength() : 0;
        drawer->ShowAsDrawer();
        if (searchWin)
            searchWin->SetUserInputSelection(selStart, selLength);
    }
    if (searchWin && !searchWin->UserInputHasFocus())
        searchWin->FocusUserInput();
}

void HideResultWin()
{
    ResultWinControls *const drawer = ResultWinControls::Instance();
    if (drawer && drawer->IsVisible())
        drawer->Hide();
    SearchWinControls *const searchWin = SearchWinControls::Instance();
    if (searchWin && !searchWin->UserInputHasFocus())
        searchWin->FocusUserInput();
}

} // namespace PMC
