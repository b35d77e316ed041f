#pragma once

#include "UL_HTTPSocket.h"
#include "framework/Timer.h"

namespace fw {
class UniqueTextList;
}

// A word-corpus client whose answer is a plain list: each value of the
// answer is an entry, and every event ends in one report through the
// client's completion routine. Each request has a watchdog of its own: a
// server that takes it and never answers would otherwise keep the search
// running until the next one.
class UL_ListClient : public UL_HTTPSocket
{
public:
    void Check(const QString &word);
    void ExecuteCheck(const QString &word);

    // Started with every request and stopped by its answer or error; when
    // it runs out, the request is closed and reported as failed.
    fw::Timer &SocketTimeOut() { return m_socketTimeOut; }

protected:
    // What the values of the answer are. Synonyms join the synonym list that
    // the local search fills too and must pass the word filter; subject
    // groups are no words, and each request starts their list afresh.
    enum class Values { Synonyms, SubjectGroups };
    using Finished = void (SearchAccess::*)(bool error, bool found, const QString &word);

    UL_ListClient(Service service, Values values, Finished finished);

    void PageReceived(const QString &url, int httpStatus, const fw::HeaderList &headers,
                      const QByteArray &content) override;
    void Fail() override;

private:
    // Found when the answer held a value and belonged to the current search;
    // abandoned when a newer request began while it was read.
    enum class Reading { Found, NothingFound, Abandoned };
    Reading ReadAnswer(SearchAccess &search, const QByteArray &content);
    void Take(SearchAccess &search, fw::UniqueTextList &taken, QString value) const;
    void SocketTimeOut_Action();

    const Service m_service;
    const Values m_values;
    const Finished m_finished;
    fw::Timer m_socketTimeOut;
    quint64 m_requests = 0;
};
