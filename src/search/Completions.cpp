#include "PMC.h"

#include "Shared.h"
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/Desktop.h"
#include "framework/Text.h"
#include "core/SearchWinControls.h"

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

} // namespace

void FinishedULBaseformSearch(bool error, bool found, const QString &word, bool firstTry)
{
    RecordHitAnswer(error, found, word, kWortschatz);
    // Decided before the report is rebuilt: the rebuild pumps events, which
    // may change the search state under us. Without the clients (a test's
    // dictionary) no flag is set that nothing would ever clear.
    const bool follow = firstTry && gDirectHit && !gInternetError && found && DIC::gUL_Sachgebiete
        && DIC::gUL_Synonyms;
    if (follow) {
        gULSachgebieteSearchRunning = true;
        gULSynonymsSearchRunning = true;
    }
    gULBaseformSearchRunning = false;
    SearchFinished();
    if (follow) {
        DIC::gUL_Sachgebiete->Check(gHitWord);
        DIC::gUL_Synonyms->Check(gHitWord);
    }
}

void FinishedULSynonymsSearch(bool error, bool, const QString &)
{
    if (error)
        ReportInternetError();
    fw::Text::Sort(gSynonymWords);
    const bool thesaurus = DIC::gUL_Thesaurus != nullptr;
    if (thesaurus)
        gULThesaurusSearchRunning = true;
    gULSynonymsSearchRunning = false;
    SearchFinished();
    if (thesaurus)
        DIC::gUL_Thesaurus->Check(gHitWord);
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
