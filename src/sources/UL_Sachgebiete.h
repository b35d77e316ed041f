#pragma once

#include "UL_ListClient.h"

// The subject groups of a word. The service and its path are singular.
class UL_Sachgebiete : public UL_ListClient
{
public:
    UL_Sachgebiete();
};
