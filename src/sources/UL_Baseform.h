#pragma once

#include "UL_HTTPSocket.h"

class UL_Baseform : public UL_HTTPSocket
{
public:
    UL_Baseform() = default;

    // Not built yet: sends the request for the word.
    void Check(const QString &word) { Q_UNUSED(word); }
};
