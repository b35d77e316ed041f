#pragma once

#include "UL_ListClient.h"

// The synonyms of a word, added to the synonym list.
class UL_Synonyms : public UL_ListClient
{
public:
    UL_Synonyms();
};
