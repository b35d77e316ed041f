#pragma once

// The modules' state put back to its values at program start, so that no
// test sees what an earlier one left, and the parts of it that tests read.

#include "dictionary/DIC.h"
#include "search/PMC.h"

#include <QStringList>

#include <array>

// The nine result lists of a search.
inline std::array<QStringList *, 9> SearchResultLists()
{
    return {&PMC::gFragmentStart, &PMC::gFragmentEnd, &PMC::gFragmentAny,
            &PMC::gSoundexWords, &PMC::gSynonymWords, &PMC::gWordBaseform,
            &PMC::gWordType, &PMC::gWordSachgebiete, &PMC::gForbiddenSynonyms};
}

// Whether the search has ended and its report is built.
inline bool SearchDone()
{
    return !PMC::IsAnySearchRunning() && !PMC::gRefreshReportRunning;
}

inline void ResetSearchState()
{
    PMC::gSearchWord.clear();
    PMC::gHitWord.clear();
    PMC::gHitWordID = -1;
    PMC::gHitWordSource.clear();
    PMC::gDirectHit = false;
    PMC::gSearchAborted = false;
    for (bool *flag : {&PMC::gSynonymSearchRunning, &PMC::gFragmentSearchRunning,
                       &PMC::gSoundexSearchRunning, &PMC::gULBaseformSearchRunning,
                       &PMC::gULSynonymsSearchRunning, &PMC::gULThesaurusSearchRunning,
                       &PMC::gULSachgebieteSearchRunning, &PMC::gWordNetSearchRunning})
        *flag = false;
    for (QStringList *list : SearchResultLists())
        list->clear();
    PMC::gBoldMarkers.clear();
    PMC::gItalicMarkers.clear();
    PMC::gInternetError = false;
    PMC::gRefreshReportRunning = false;
    PMC::gShowAll = false;
    PMC::gWindowStep = 20;
}

inline void ResetDictionary()
{
    DIC::gDE = false;
    DIC::gEN = false;
    DIC::gSelectedLanguage.clear();
    DIC::gWordDB.reset();
    DIC::gUL_Baseform.reset();
    DIC::gUL_Sachgebiete.reset();
    DIC::gUL_Synonyms.reset();
    DIC::gUL_Thesaurus.reset();
    DIC::gWordNet.reset();
    DIC::gGroupDict = {};
    DIC::gWordGroupsDict = {};
    DIC::gHitID.clear();
    DIC::gHitWord.clear();
    DIC::ReleaseReplacedHits();
}
