#pragma once

#include "framework/HTTPSocket.h"

// The client of the online lexical database.
class WordNetSocket : public fw::HTTPSocket
{
public:
    WordNetSocket() = default;

    // Not built yet: sends the request for the word.
    void Check(const QString &word) { Q_UNUSED(word); }
};
