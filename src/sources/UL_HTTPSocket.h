#pragma once

#include "framework/HTTPSocket.h"

// The common base of the word-corpus service clients.
class UL_HTTPSocket : public fw::HTTPSocket
{
public:
    UL_HTTPSocket();

    // The word with the case of its first letter toggled, the form tried a
    // second time when the first was not recognised.
    static QString ChangeCase(const QString &word);
};
