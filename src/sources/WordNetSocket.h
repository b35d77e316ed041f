#pragma once

#include "WordServiceSocket.h"

#include <QString>

class AnswerReading;
class SearchAccess;

// The client of the online lexical database: one query page per word, whose
// sense lines become entries of three parallel result lists (the words of
// the sense, its part of speech, its gloss).
class WordNetSocket : public WordServiceSocket
{
public:
    WordNetSocket() = default;

    void Check(const QString &word);

    // The label of a part-of-speech mark; any other text is its own label.
    static QString DefineType(const QString &mark);

    // The page's bytes read as Windows-1252, with the percent escapes then
    // undone and the result read as UTF-8.
    static QString DecodePage(const QByteArray &content);

    // The word of the request in flight; every report carries it.
    QString gSearchWord;

protected:
    void PageReceived(const QString &url, int httpStatus, const fw::HeaderList &headers,
                      const QByteArray &content) override;
    void Fail() override;

private:
    enum class Reading { Found, NothingFound, Abandoned };
    // Reads the sense lines from `from` on into the lists. Abandoned when a new request was
    // started while the events of the window were let through.
    Reading ReadSenses(SearchAccess &search, const QString &page, qsizetype from, AnswerReading &reading);

    // Counts the requests, so that the reading of a page can tell that a
    // newer one has begun.
    quint64 m_request = 0;
};
