#include "UL_Sachgebiete.h"

#include "SearchAccess.h"

UL_Sachgebiete::UL_Sachgebiete()
    : UL_ListClient({QStringLiteral("urn:Sachgebiet"), QStringLiteral("/axis/services/Sachgebiet"), {}},
                    Values::SubjectGroups, &SearchAccess::FinishedULSachgebieteSearch)
{
}
