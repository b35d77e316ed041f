#include "UL_Synonyms.h"

#include "SearchAccess.h"

UL_Synonyms::UL_Synonyms()
    : UL_ListClient({QStringLiteral("urn:Synonyms"), QStringLiteral("/axis/services/Synonyms"),
                     {{QStringLiteral("Limit"), QStringLiteral("50")}}},
                    Values::Synonyms, &SearchAccess::FinishedULSynonymsSearch)
{
}
