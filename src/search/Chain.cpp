#include "PMC.h"

namespace PMC {

// Not built yet: the local search chain.
void SynonymSearchThread_Run() {}
void FragmentSearchThread_Run() {}
void SoundexSearchThread_Run() {}
void FinishedSynonymSearch() {}
void FinishedFragmentSearch() {}
void FinishedSoundexSearch() {}

} // namespace PMC
