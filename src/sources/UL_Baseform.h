#pragma once

#include "UL_HTTPSocket.h"

// The base forms of a word with their parts of speech.
class UL_Baseform : public UL_HTTPSocket
{
public:
    UL_Baseform() = default;

    // The first try for the word: a request that finds nothing is sent once
    // more with the first letter's case toggled before it reports.
    void Check(const QString &word);
    void ExecuteCheck(const QString &word);

    // The part-of-speech label of a word-class code; an unknown code is its
    // own label.
    static QString DefineType(const QString &code);

protected:
    void PageReceived(const QString &url, int httpStatus, const fw::HeaderList &headers,
                      const QByteArray &content) override;
    void Fail() override;

private:
    quint64 m_requests = 0;
};
