#include "HTTPSocket.h"

#include "HTTPAnswerReader.h"
#include "Text.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace fw {

namespace {

HeaderList defaultHeaders()
{
    return {{QStringLiteral("Accept"), QStringLiteral("*/*")},
            {QStringLiteral("Accept-Language"), QStringLiteral("en")}};
}

// Keeps Qt from buffering more than this between two reads of ours.
constexpr qint64 kSocketReadBuffer = 64 * 1024;

int ErrorCodeFor(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return HTTPSocket::ConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return HTTPSocket::HostNotFound;
    default:
        return HTTPSocket::ConnectionFailed;
    }
}

} // namespace

struct HTTPSocket::Private
{
    HeaderList requestHeaders = defaultHeaders();
    QByteArray postContent;
    QString postContentType;

    // The request in flight. The socket is null before a connection exists
    // and once the request has ended.
    bool inFlight = false;
    quint64 requestNumber = 0;
    QTcpSocket *socket = nullptr;
    QByteArray method;
    QString url;
    HTTPAnswerReader answer{MaximumAnswerSize};
};

HTTPSocket::HTTPSocket(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

HTTPSocket::~HTTPSocket()
{
    ReleaseConnection();
}

void HTTPSocket::SetRequestHeader(const QString &name, const QString &value)
{
    for (auto &header : d->requestHeaders) {
        if (Text::Equals(header.first, name)) {
            header.second = value;
            return;
        }
    }
    d->requestHeaders.append({name, value});
}

void HTTPSocket::ClearRequestHeaders()
{
    d->requestHeaders.clear();
}

HeaderList HTTPSocket::RequestHeaders() const
{
    return d->requestHeaders;
}

void HTTPSocket::SetPostContent(const QByteArray &content, const QString &contentType)
{
    d->postContent = content;
    d->postContentType = contentType;
}

void HTTPSocket::Post(const QString &url)
{
    Send(QByteArrayLiteral("POST"), url);
}

void HTTPSocket::Get(const QString &url)
{
    Send(QByteArrayLiteral("GET"), url);
}

bool HTTPSocket::IsConnected() const
{
    return d->inFlight;
}

void HTTPSocket::Close()
{
    ReleaseConnection();
}

void HTTPSocket::PageReceived(const QString &, int, const HeaderList &, const QByteArray &)
{
}

bool HTTPSocket::AuthenticationRequired(const HeaderList &, QString &, QString &)
{
    return false;
}

void HTTPSocket::Error(int)
{
}

QByteArray HTTPSocket::RequestBytes(const QByteArray &method, const QString &url) const
{
    const QUrl target(url);
    const bool post = method == "POST";

    QByteArray path = target.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty())
        path = "/";
    if (target.hasQuery())
        path += '?' + target.query(QUrl::FullyEncoded).toUtf8();

    const QString host = target.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo);

    QByteArray request = method + ' ' + path + " HTTP/1.0\r\n";
    const auto addLine = [&request](const QString &name, const QString &value) {
        request += name.toUtf8() + ": " + value.toUtf8() + "\r\n";
    };
    addLine(QStringLiteral("Host"), host);
    for (const auto &[name, value] : std::as_const(d->requestHeaders)) {
        const bool computed = Text::Equals(name, QStringLiteral("Host"))
            || (post && (Text::Equals(name, QStringLiteral("Content-type"))
                         || Text::Equals(name, QStringLiteral("Content-Length"))));
        if (!computed)
            addLine(name, value);
    }
    if (post) {
        if (!d->postContentType.isEmpty())
            addLine(QStringLiteral("Content-type"), d->postContentType);
        addLine(QStringLiteral("Content-Length"), QString::number(d->postContent.size()));
    }
    request += "\r\n";
    if (post)
        request += d->postContent;
    return request;
}

void HTTPSocket::Send(const QByteArray &method, const QString &url)
{
    ReleaseConnection();
    d->inFlight = true;
    d->method = method;
    d->url = url;
    const quint64 requestNumber = d->requestNumber;

    const QUrl target(url);
    if (!target.isValid() || target.host().isEmpty()) {
        // Reported later, like every other outcome, so that Post and Get
        // never raise an event before they return.
        QTimer::singleShot(0, this, [this, requestNumber] {
            if (d->inFlight && d->requestNumber == requestNumber)
                Fail(HostNotFound);
        });
        return;
    }

    const QByteArray request = RequestBytes(method, url);
    auto *socket = new QTcpSocket(this);
    socket->setReadBufferSize(kSocketReadBuffer);
    d->socket = socket;
    connect(socket, &QTcpSocket::connected, this, [socket, request] { socket->write(request); });
    connect(socket, &QTcpSocket::readyRead, this, &HTTPSocket::ReadAnswer);
    connect(socket, &QTcpSocket::disconnected, this, &HTTPSocket::FinishAnswer);
    // Queued because a failure may be signalled from within connectToHost,
    // and an event must not reach the caller before Post or Get returns.
    connect(
        socket, &QTcpSocket::errorOccurred, this,
        [this, requestNumber](QAbstractSocket::SocketError error) {
            // A close by the server ends every answer; FinishAnswer sees to it.
            if (error == QAbstractSocket::RemoteHostClosedError)
                return;
            if (d->inFlight && d->requestNumber == requestNumber)
                Fail(ErrorCodeFor(error));
        },
        Qt::QueuedConnection);
    socket->connectToHost(target.host(), quint16(target.port(80)));
}

void HTTPSocket::ReadAnswer()
{
    Conclude(d->answer.Add(ReadAvailable()));
}

void HTTPSocket::FinishAnswer()
{
    HTTPAnswerReader::Progress progress = d->answer.Add(ReadAvailable());
    if (progress == HTTPAnswerReader::Progress::Incomplete)
        progress = d->answer.End();
    Conclude(progress);
}

QByteArray HTTPSocket::ReadAvailable()
{
    // What has arrived, and never more than one byte over the limit. A read
    // sets aside as much room as it is asked for, so it asks for no more.
    return d->socket->read(std::min(d->socket->bytesAvailable(), d->answer.Room()));
}

void HTTPSocket::Conclude(HTTPAnswerReader::Progress progress)
{
    switch (progress) {
    case HTTPAnswerReader::Progress::Incomplete:
        return;
    case HTTPAnswerReader::Progress::Malformed:
        Fail(MalformedAnswer);
        return;
    case HTTPAnswerReader::Progress::TooLarge:
        Fail(AnswerTooLarge);
        return;
    case HTTPAnswerReader::Progress::Complete:
        break;
    }

    const QByteArray method = d->method;
    const QString url = d->url;
    const HTTPAnswer answer = d->answer.Take();
    // A server that keeps the connection open after a complete answer gets
    // no chance to send more: we hang up.
    ReleaseConnection();

    if (answer.status != 401) {
        PageReceived(url, answer.status, answer.headers, answer.content);
        return;
    }

    QString name;
    QString password;
    const QPointer<HTTPSocket> self(this);
    const bool retry = AuthenticationRequired(answer.headers, name, password);
    if (!self || !retry || d->inFlight)
        return;
    SetRequestHeader(QStringLiteral("Authorization"),
                     QStringLiteral("Basic ")
                         + QString::fromLatin1((name + u':' + password).toUtf8().toBase64()));
    Send(method, url);
}

void HTTPSocket::Fail(int code)
{
    ReleaseConnection();
    Error(code);
}

void HTTPSocket::ReleaseConnection()
{
    d->inFlight = false;
    ++d->requestNumber;
    d->answer = HTTPAnswerReader(MaximumAnswerSize);
    if (QTcpSocket *socket = std::exchange(d->socket, nullptr)) {
        socket->disconnect(this);
        socket->abort();
        // We may be inside one of its signals, and an event handler may
        // delete us: let it outlive both.
        socket->setParent(nullptr);
        socket->deleteLater();
    }
}

} // namespace fw
