#pragma once

#include "UL_HTTPSocket.h"

class UL_Thesaurus : public UL_HTTPSocket
{
public:
    UL_Thesaurus() = default;

    // Not built yet: sends the request for the word.
    void Check(const QString &word) { Q_UNUSED(word); }
};
