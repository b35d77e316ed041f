#include "FakeHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr qint64 kFloodChunk = 64 * 1024;

// Whether the bytes hold a whole request: headers and as many body bytes as
// Content-Length announces.
bool IsCompleteRequest(const QByteArray &bytes)
{
    const qsizetype headerEnd = bytes.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    qsizetype length = 0;
    for (const QByteArray &line : bytes.left(headerEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    return bytes.size() - (headerEnd + 4) >= length;
}

// The path of a request, without its query.
QByteArray RequestPath(const QByteArray &request)
{
    const QByteArray line = request.left(request.indexOf("\r\n"));
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() < 2)
        return {};
    const QByteArray target = parts.at(1);
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

struct FakeHttpServer::Connection
{
    QTcpSocket *socket = nullptr;
    Reply reply;
    QByteArray received;
    bool answered = false;
    bool open = true;
    qint64 sent = 0;
    qsizetype dripped = 0;
};

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::Accept);
}

FakeHttpServer::~FakeHttpServer()
{
    for (const auto &connection : m_connections)
        connection->socket->disconnect(this);
}

quint16 FakeHttpServer::Port() const
{
    return m_port;
}

QString FakeHttpServer::Url(const QString &pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(pathAndQuery);
}

void FakeHttpServer::SetReply(const Reply &reply)
{
    SetReplies({reply});
}

void FakeHttpServer::SetReplies(const QList<Reply> &replies)
{
    Q_ASSERT(!replies.isEmpty());
    m_replies = replies;
}

void FakeHttpServer::SetReplyForPath(const QByteArray &path, const Reply &reply)
{
    m_pathReplies.append({path, reply});
}

void FakeHttpServer::Refuse()
{
    m_server->close();
}

void FakeHttpServer::CloseConnections()
{
    for (const auto &connection : m_connections) {
        if (connection->open)
            connection->socket->disconnectFromHost();
    }
}

QList<QByteArray> FakeHttpServer::Requests() const
{
    QList<QByteArray> requests;
    for (const auto &connection : m_connections)
        requests.append(connection->received);
    return requests;
}

QList<QByteArray> FakeHttpServer::RequestsTo(const QByteArray &path) const
{
    QList<QByteArray> requests;
    for (const auto &connection : m_connections) {
        if (RequestPath(connection->received) == path)
            requests.append(connection->received);
    }
    return requests;
}

int FakeHttpServer::OpenConnections() const
{
    return int(std::count_if(m_connections.begin(), m_connections.end(),
                             [](const auto &connection) { return connection->open; }));
}

qint64 FakeHttpServer::BytesSent() const
{
    qint64 total = 0;
    for (const auto &connection : m_connections)
        total += connection->sent;
    return total;
}

QByteArray FakeHttpServer::Answer(int status, const QByteArray &body,
                                  const QList<QByteArray> &headerLines)
{
    QByteArray answer = "HTTP/1.0 " + QByteArray::number(status) + ' ' + ReasonPhrase(status)
        + "\r\n";
    for (const QByteArray &line : headerLines)
        answer += line + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return answer;
}

void FakeHttpServer::Accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const auto index = m_connections.size();
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        connection->reply = m_replies.value(qsizetype(index), m_replies.last());
        Connection &c = *connection;
        m_connections.push_back(std::move(connection));

        connect(socket, &QTcpSocket::readyRead, this, [this, &c] { Receive(c); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, &c](qint64 bytes) {
            c.sent += bytes;
            if (c.reply.kind == Reply::Kind::Flood)
                Flood(c);
        });
        connect(socket, &QTcpSocket::disconnected, this, [&c] { c.open = false; });
        Receive(c);
    }
}

void FakeHttpServer::Receive(Connection &connection)
{
    connection.received += connection.socket->readAll();
    if (connection.answered || !IsCompleteRequest(connection.received))
        return;
    connection.answered = true;
    const QByteArray path = RequestPath(connection.received);
    for (const auto &[routed, reply] : std::as_const(m_pathReplies)) {
        if (routed == path)
            connection.reply = reply;
    }
    switch (connection.reply.kind) {
    case Reply::Kind::Send:
        connection.socket->write(connection.reply.bytes);
        connection.socket->disconnectFromHost();
        break;
    case Reply::Kind::SendKeepOpen:
        connection.socket->write(connection.reply.bytes);
        break;
    case Reply::Kind::Flood:
        connection.socket->write(connection.reply.bytes);
        Flood(connection);
        break;
    case Reply::Kind::Close:
        connection.socket->disconnectFromHost();
        break;
    case Reply::Kind::Stall:
        break;
    case Reply::Kind::Drip:
    case Reply::Kind::DripKeepOpen:
        DripNext(connection);
        break;
    }
}

void FakeHttpServer::DripNext(Connection &connection)
{
    if (!connection.open)
        return;
    const Reply &reply = connection.reply;
    if (connection.dripped >= reply.bytes.size()) {
        if (reply.kind == Reply::Kind::Drip)
            connection.socket->disconnectFromHost();
        return;
    }
    connection.socket->write(reply.bytes.mid(connection.dripped, std::max(1, reply.chunkSize)));
    connection.dripped += std::max(1, reply.chunkSize);
    QTimer::singleShot(reply.intervalMs, connection.socket, [this, &connection] { DripNext(connection); });
}

void FakeHttpServer::Flood(Connection &connection)
{
    QTcpSocket *socket = connection.socket;
    if (!connection.open || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (connection.sent + socket->bytesToWrite() >= FloodLimit) {
        socket->disconnectFromHost();
        return;
    }
    if (socket->bytesToWrite() < kFloodChunk)
        socket->write(QByteArray(kFloodChunk, 'x'));
}

