#pragma once

#include "UL_HTTPSocket.h"

class UL_Thesaurus : public UL_HTTPSocket
{
public:
    UL_Thesaurus() = default;
};
