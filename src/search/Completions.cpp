#include "PMC.h"

#include "Shared.h"
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/Desktop.h"
#include "framework/Text.h"
#include "core/SearchWinControls.h"

#include <memory>

namespace PMC {

namespace {

void AppendHitSource(const QString &name)
{
    gHitWordSource = gHitWordSource.isEmpty() ? name : gHitWordSource + QStringLiteral(", ") + name;
}

// What an answer of the base-form service or the lexical database tells
// about the search word: an error-free answer clears the failure state, one
// that found the current word makes it known and names its source.
void RecordHitAnswer(bool error, bool found, const QString &word, const QString &sourceName)
{
    if (!error) {
        gInternetError = false;
        if (fw::Text::Equals(word, gSearchWord) && found) {
            if (!gDirectHit) {
                gDirectHit = true;
                if (SearchWinControls *const searchWin = SearchWinControls::Instance())
                    searchWin->SetUserInputTextColor(kKnownWordColor);
                gHitWord = word;
                gHitWordID = -1;
            }
            AppendHitSource(sourceName);
        }
    } else {
        ReportInternetError();
    }
}

// Sends a follow-up request once the completion has rebuilt the report. The
// rebuild lets events through, and a search timer that fires there aborts
// the search and takes its hit word away: a search that was aborted asks
// nothing more, and the flag that the request's answer would have cleared
// goes down here.
template<typename Client>
void sendFollowUp(const std::unique_ptr<Client> &client, bool &running)
{
    if (gSearchAborted || !client) {
        running = false;
        return;
    }
    client->Check(gHitWord);
}

} // namespace

void FinishedULBaseformSearch(bool error, bool found, const QString &word, bool firstTry)
{
    RecordHitAnswer(error, found, word, kWortschatz);
    // Decided before the report is rebuilt, so that the flags are up while
    // it is; whether the search still stands is asked again after the
    // rebuild's pumps. Without the clients (a test's dictionary) no flag is
    // set that nothing would ever clear.
    const bool follow = firstTry && gDirectHit && !gInternetError && found && !gSearchAborted
        && DIC::gUL_Sachgebiete && DIC::gUL_Synonyms;
    if (follow) {
        gULSachgebieteSearchRunning = true;
        gULSynonymsSearchRunning = true;
    }
    gULBaseformSearchRunning = false;
    SearchFinished();
    if (follow) {
        sendFollowUp(DIC::gUL_Sachgebiete, gULSachgebieteSearchRunning);
        sendFollowUp(DIC::gUL_Synonyms, gULSynonymsSearchRunning);
    }
}

void FinishedULSynonymsSearch(bool error, bool, const QString &)
{
    if (error)
        ReportInternetError();
    fw::Text::Sort(gSynonymWords);
    const bool thesaurus = DIC::gUL_Thesaurus && !gSearchAborted;
    if (thesaurus)
        gULThesaurusSearchRunning = true;
    gULSynonymsSearchRunning = false;
    SearchFinished();
    if (thesaurus)
        sendFollowUp(DIC::gUL_Thesaurus, gULThesaurusSearchRunning);
}

void FinishedULThesaurusSearch(bool error, bool, const QString &)
{
    if (error)
        ReportInternetError();
    fw::Text::Sort(gSynonymWords);
    gULThesaurusSearchRunning = false;
    SearchFinished();
}

void FinishedULSachgebieteSearch(bool error, bool, const QString &)
{
    if (error)
        ReportInternetError();
    gULSachgebieteSearchRunning = false;
    SearchFinished();
}

void FinishedWordNetSearch(bool error, bool found, const QString &word)
{
    RecordHitAnswer(error, found, word, kWordNet);
    gWordNetSearchRunning = false;
    SearchFinished();
}

void ReportInternetError()
{
    if (gInternetError)
        return;
    // Set before the box: failures reported while it is open add no second one.
    gInternetError = true;
    fw::Desktop::MsgBox(TT::ERR_Internet());
}

} // namespace PMC
