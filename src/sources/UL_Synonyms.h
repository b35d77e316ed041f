#pragma once

#include "UL_HTTPSocket.h"

class UL_Synonyms : public UL_HTTPSocket
{
public:
    UL_Synonyms() = default;
};
