#pragma once

#include "UL_HTTPSocket.h"

class UL_Sachgebiete : public UL_HTTPSocket
{
public:
    UL_Sachgebiete() = default;
};
