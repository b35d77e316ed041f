#pragma once

#include "framework/HTTPSocket.h"

// The common base of the word-corpus service clients.
class UL_HTTPSocket : public fw::HTTPSocket
{
public:
    UL_HTTPSocket();
};
