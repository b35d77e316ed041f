#pragma once

#include "Seam.h"

#include <QString>

namespace fw {

// Runs a command through /bin/sh and waits for it.
class Shell
{
public:
    struct Outcome { QString result; int errorCode = 0; };

    // What runs the commands. Tests install their own with
    // fw::Seam<fw::Shell::Runner>::Override to inject outputs.
    class Runner
    {
    public:
        // /bin/sh, with stderr interleaved with stdout.
        static Runner &Default();

        virtual ~Runner() = default;
        virtual Outcome Run(const QString &command) = 0;
    };

    void SetMode(int mode); // only 0, synchronous, is supported
    void Execute(const QString &command);
    QString Result() const { return m_outcome.result; }
    int ErrorCode() const { return m_outcome.errorCode; }
    void Close() {}

private:
    Outcome m_outcome;
};

} // namespace fw
