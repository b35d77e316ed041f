#include "UL_Thesaurus.h"

#include "SearchAccess.h"

UL_Thesaurus::UL_Thesaurus()
    : UL_ListClient({QStringLiteral("urn:Thesaurus"), QStringLiteral("/axis/services/Thesaurus"),
                     {{QStringLiteral("Limit"), QStringLiteral("50")}}},
                    Values::Synonyms, &SearchAccess::FinishedULThesaurusSearch)
{
}
