#pragma once

#include "UL_ListClient.h"

// The thesaurus entries of a word, added to the synonym list.
class UL_Thesaurus : public UL_ListClient
{
public:
    UL_Thesaurus();
};
