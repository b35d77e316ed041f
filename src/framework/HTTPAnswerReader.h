#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace fw {

using HeaderList = QList<QPair<QString, QString>>;

struct HTTPAnswer
{
    int status = 0;
    HeaderList headers;
    QByteArray content;
};

// Reads an HTTP answer as its bytes arrive, in pieces of any size. The head
// (status line and headers, CRLF or bare LF line ends) is read as soon as its
// empty line is there. With Content-Length the answer is complete once that
// many body bytes have come, and bytes beyond them are dropped; without it
// the answer runs until the server closes. An answer is never let grow past
// the size limit.
class HTTPAnswerReader
{
public:
    enum class Progress {
        Incomplete,
        Complete,
        Malformed, // not HTTP, a bad Content-Length, or ended too early
        TooLarge,  // over the size limit, or announced so
    };

    explicit HTTPAnswerReader(qint64 sizeLimit);

    // How many more bytes to take in at most: one beyond the limit, so that
    // an answer over it shows as such.
    qint64 Room() const;
    Progress Add(const QByteArray &bytes);
    // The server has closed the connection.
    Progress End();
    // The answer, once Add or End has reported it complete. Leaves the
    // reader empty.
    HTTPAnswer Take();

private:
    bool FindHeadEnd();
    Progress ReadHead();
    Progress Check() const;

    qint64 m_sizeLimit;
    QByteArray m_bytes;
    // No end of the head starts before this position.
    qsizetype m_scanned = 0;
    // Where the body starts, once the head is complete.
    qsizetype m_bodyStart = -1;
    std::optional<qint64> m_contentLength;
    HTTPAnswer m_head;
};

} // namespace fw
