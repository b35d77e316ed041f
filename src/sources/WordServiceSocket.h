#pragma once

#include "framework/HTTPSocket.h"

// An HTTP client of an online word service. Every event ends its request in
// one report; a connection that fails and a server that asks for a user name
// and a password (the client has no other to offer) both end it through
// Fail.
class WordServiceSocket : public fw::HTTPSocket
{
protected:
    // Ends the request in flight as failed and reports the error.
    virtual void Fail() = 0;

    bool AuthenticationRequired(const fw::HeaderList &, QString &, QString &) override
    {
        Fail();
        return false;
    }
    void Error(int) override { Fail(); }
};
