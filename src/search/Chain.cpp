#include "PMC.h"

#include "core/App.h"
#include "dictionary/DIC.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/UniqueTextList.h"
#include "sources/SSC.h"
#include "core/SearchWinControls.h"

#include <algorithm>

namespace PMC {

namespace {

constexpr int kFragmentRowLimit = 500;
constexpr int kSoundexRowLimit = 1000;
constexpr int kFirstThreshold = 40;
constexpr int kThresholdStep = 5;
constexpr int kThresholdEnd = 80;
constexpr int kEnoughSimilarWords = 20;

// The rows that the last look-up read, at most `limit` of them. A copy, so
// that nothing done while the loop yields can pull the rows away under it.
QStringList firstHits(int found, int limit)
{
    const int count = std::min<qsizetype>(std::min(found, limit), DIC::gHitWord.size());
    return count > 0 ? DIC::gHitWord.mid(0, count) : QStringList();
}

// Guards a completion's hand-over to the next link of the chain. The report
// rebuild in between pumps the event loop; when the search timer aborts the
// search there, it kills the thread that runs the completion, which then
// unwinds before it can start the next link. That link's flag, set already
// and cleared by nobody else, would keep the search "running" for good and
// every later search waiting. The guard clears it in that case.
class NextLinkGuard
{
public:
    NextLinkGuard(bool &nextRunning, fw::Thread &next) : m_nextRunning(nextRunning), m_next(next) {}
    ~NextLinkGuard()
    {
        if (m_armed && m_next.State() != fw::Thread::Running)
            m_nextRunning = false;
    }
    NextLinkGuard(const NextLinkGuard &) = delete;
    NextLinkGuard &operator=(const NextLinkGuard &) = delete;

    void Done() { m_armed = false; }

private:
    bool &m_nextRunning;
    fw::Thread &m_next;
    bool m_armed = true;
};

// The completion's common part: the next link's flag goes up before this
// link's goes down, so that some flag is set all along.
void handOver(bool &ownRunning, bool &nextRunning, fw::Thread &next)
{
    next.Kill();
    nextRunning = true;
    ownRunning = false;
    {
        NextLinkGuard guard(nextRunning, next);
        SearchFinished();
        guard.Done();
    }
    if (!App::InstanceIsQuitting())
        next.Run();
}

} // namespace

// The list is not emptied here: the abort at the start of the search did
// that, and the online synonym and thesaurus answers may have filled it
// since, while the first report pumped events before this thread ran.
void SynonymSearchThread_Run()
{
    const qint64 hitID = gHitWordID;
    // A hit beyond the group file (file and database disagree) has no groups.
    if (hitID > -1 && hitID < DIC::gWordGroupsDict.size()) {
        const DIC::NumberRun keys = DIC::gWordGroupsDict.at(hitID);
        for (const qint32 key : keys) {
            const DIC::NumberRun members = DIC::gGroupDict.value(key);
            for (const qint32 member : members) {
                const QString word = DIC::GetWord(member);
                // The online answers add to this list too: test it as it is now.
                if (!fw::Text::Equals(word, gHitWord) && !fw::Text::Contains(gSynonymWords, word)
                    && CheckWord(word))
                    gSynonymWords.append(word);
                fw::Yield();
            }
            fw::Yield();
        }
    }
    FinishedSynonymSearch();
}

void FinishedSynonymSearch()
{
    SearchWinControls *const searchWin = SearchWinControls::Instance();
    if (!searchWin)
        return;
    fw::Text::Sort(gSynonymWords);
    handOver(gSynonymSearchRunning, gFragmentSearchRunning, searchWin->FragmentSearchThread());
}

void FragmentSearchThread_Run()
{
    const QString searchWord = gSearchWord;
    // Each list is taken once, ignoring case.
    fw::UniqueTextList start(gFragmentStart);
    fw::UniqueTextList end(gFragmentEnd);
    fw::UniqueTextList any(gFragmentAny);
    start.Clear();
    end.Clear();
    any.Clear();

    if (App::InstanceDBLoaded()) {
        const int found = DIC::FindWord(QLatin1Char('%') + searchWord + QLatin1Char('%'), false);
        const QStringList hits = firstHits(found, kFragmentRowLimit);
        for (const QString &word : hits) {
            if (!fw::Text::Equals(word, searchWord) && CheckWord(word)) {
                // Only the first occurrence decides.
                const int position = fw::Text::InStr(word, searchWord);
                fw::UniqueTextList &target = position == 1                                      ? start
                                             : position == word.size() - searchWord.size() + 1 ? end
                                                                                                : any;
                target.Append(word);
            }
            fw::Yield();
        }
        fw::Text::Sort(gFragmentStart);
        fw::Text::Sort(gFragmentEnd);
        fw::Text::Sort(gFragmentAny);
    }
    FinishedFragmentSearch();
}

void FinishedFragmentSearch()
{
    SearchWinControls *const searchWin = SearchWinControls::Instance();
    if (!searchWin)
        return;
    handOver(gFragmentSearchRunning, gSoundexSearchRunning, searchWin->SoundexSearchThread());
}

void SoundexSearchThread_Run()
{
    const QString searchWord = gSearchWord;
    if (App::InstanceDBLoaded()) {
        const qint32 code = DIC::GetSoundex(searchWord);
        if (code > 0) {
            const QStringList hits = firstHits(DIC::FindSoundex(code), kSoundexRowLimit);
            fw::UniqueTextList similar(gSoundexWords);
            int threshold = kFirstThreshold;
            do {
                similar.Clear();
                for (const QString &word : hits) {
                    if (!fw::Text::Equals(word, searchWord) && DIC::FuzzyCompare(searchWord, word) >= threshold
                        && CheckWord(word))
                        similar.Append(word);
                    fw::Yield();
                }
                threshold += kThresholdStep;
                fw::Yield();
            } while (gSoundexWords.size() > kEnoughSimilarWords && threshold < kThresholdEnd);
        }
    }
    if (SearchWinControls *const searchWin = SearchWinControls::Instance())
        searchWin->FinishedSoundexSearchTimer().SetMode(fw::Timer::ModeSingle);
}

void FinishedSoundexSearch()
{
    // The spell checker pumps the event loop while it works: the search word
    // is read afresh at every step, as a search timer run in there leaves it.
    const QStringList guesses = SSC::GetGuessesForWord(gSearchWord);
    for (const QString &guess : guesses) {
        if (!fw::Text::Equals(guess, gSearchWord) && !fw::Text::Contains(gSoundexWords, guess) && CheckWord(guess))
            gSoundexWords.append(guess);
        fw::Yield();
    }
    fw::Text::Sort(gSoundexWords);
    gSoundexSearchRunning = false;
    SearchFinished();
}

} // namespace PMC
