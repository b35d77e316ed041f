#pragma once

#include "UL_HTTPSocket.h"

class UL_Baseform : public UL_HTTPSocket
{
public:
    UL_Baseform() = default;
};
