#include "PMC.h"

#include "framework/Desktop.h"
#include "ui/SearchWinControls.h"

namespace PMC {

// Not built yet: the search control.
QString NormalizeWord(const QString &word) { return word; }
bool CheckWord(const QString &) { return true; }
void SearchNow() {}
bool CheckDirectHit() { return false; }
void SearchAbort() {}
bool IsAnySearchRunning()
{
    return gSynonymSearchRunning || gFragmentSearchRunning || gSoundexSearchRunning
        || gULBaseformSearchRunning || gULSynonymsSearchRunning || gULThesaurusSearchRunning
        || gULSachgebieteSearchRunning || gWordNetSearchRunning;
}
void SearchFinished() {}
void ShowResultWin() {}
void HideResultWin() {}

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

} // namespace PMC
