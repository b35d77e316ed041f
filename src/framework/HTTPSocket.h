#pragma once

#include "HTTPAnswerReader.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace fw {

// An asynchronous HTTP/1.0 client. Requests carry exactly the headers set
// here. An answer with Content-Length is delivered as soon as that many body
// bytes have arrived, and the client then closes the connection; without it,
// the answer runs until the server closes.
//
// The request on the wire, with CRLF line ends:
//   METHOD path?query HTTP/1.0
//   Host: host[:port]            port only when the URL names one
//   the request headers, in the order their names were first set
//   Content-type: type           POST only, omitted for an empty type
//   Content-Length: n            POST only, the body's byte length
//   (empty line, then the body for a POST)
// Host is always computed from the URL; for a POST so are Content-type and
// Content-Length, so values set for these names are not sent.
//
// Events, each delivered after the connection has been let go, so a handler
// may call Post, Get or Close, or delete the object:
// - PageReceived once the answer is complete, whatever the status, except
//   401.
// - AuthenticationRequired for status 401, instead of PageReceived. Returning
//   false ends the request: nothing more is sent and no event follows.
//   Returning true sets the "Authorization" request header to the Basic
//   credential of name and password and sends the request again.
// - Error(code) when no answer can be delivered. An answer is malformed when
//   its first line is not an HTTP status line, a header line has no colon,
//   the header block has no end, or Content-Length is not a number or is
//   more than the bytes received before the server closed. Bytes beyond
//   Content-Length are dropped. A Content-Length over the size limit ends
//   the request at once.
// Close() and a new Post or Get end the request in flight without any event.
class HTTPSocket : public QObject
{
    Q_OBJECT
public:
    // Answers above this size (status line, headers and body) end in Error,
    // not in memory growth.
    static constexpr qint64 MaximumAnswerSize = 8 * 1024 * 1024;

    // Error codes passed to Error().
    enum ErrorCode {
        ConnectionFailed = 100,   // any other failure of the connection
        ConnectionRefused = 102,
        HostNotFound = 103,       // also for a URL without a usable host
        AnswerTooLarge = 105,
        MalformedAnswer = 106,
    };

    explicit HTTPSocket(QObject *parent = nullptr);
    ~HTTPSocket() override;

    // Setting a name again (ignoring case) replaces its value in place.
    void SetRequestHeader(const QString &name, const QString &value);
    // Removes every request header, the defaults "Accept: */*" and
    // "Accept-Language: en" included.
    void ClearRequestHeaders();
    HeaderList RequestHeaders() const;
    // Kept for every following POST.
    void SetPostContent(const QByteArray &content, const QString &contentType);

    void Post(const QString &url);
    void Get(const QString &url);
    // True from Post or Get until the request has ended in an event or a Close.
    bool IsConnected() const;
    void Close();

protected:
    virtual void PageReceived(const QString &url, int httpStatus, const HeaderList &headers,
                              const QByteArray &content);
    virtual bool AuthenticationRequired(const HeaderList &headers, QString &name,
                                        QString &password);
    virtual void Error(int code);

    // The bytes that a request with this method and URL would send now.
    QByteArray RequestBytes(const QByteArray &method, const QString &url) const;

private:
    void Send(const QByteArray &method, const QString &url);
    void ReadAnswer();
    void FinishAnswer();
    QByteArray ReadAvailable();
    void Conclude(HTTPAnswerReader::Progress progress);
    void Fail(int code);
    void ReleaseConnection();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fw
