#pragma once

#include "framework/HTTPSocket.h"

// The client of the online lexical database.
class WordNetSocket : public fw::HTTPSocket
{
public:
    WordNetSocket() = default;
};
