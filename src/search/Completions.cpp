#include "PMC.h"

namespace PMC {

// Not built yet: the online search completions.
void FinishedULBaseformSearch(bool, bool, const QString &, bool) { gULBaseformSearchRunning = false; }
void FinishedULSynonymsSearch(bool, bool, const QString &) { gULSynonymsSearchRunning = false; }
void FinishedULThesaurusSearch(bool, bool, const QString &) { gULThesaurusSearchRunning = false; }
void FinishedULSachgebieteSearch(bool, bool, const QString &) { gULSachgebieteSearchRunning = false; }
void FinishedWordNetSearch(bool, bool, const QString &) { gWordNetSearchRunning = false; }
void ReportInternetError() {}

} // namespace PMC
