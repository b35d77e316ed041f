#pragma once

#include <QString>
#include <functional>

namespace fw {

// Runs a command through /bin/sh and waits for it.
class Shell
{
public:
    struct Outcome { QString result; int errorCode = 0; };
    using Runner = std::function<Outcome(const QString &command)>;

    void SetMode(int mode); // only 0, synchronous, is supported
    void Execute(const QString &command);
    QString Result() const { return m_outcome.result; }
    int ErrorCode() const { return m_outcome.errorCode; }
    void Close() {}

    // Tests replace the real runner to inject outputs; an empty runner
    // restores it.
    static void SetRunner(Runner runner);

private:
    Outcome m_outcome;
};

} // namespace fw
