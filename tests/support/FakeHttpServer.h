#pragma once

#include "EventLoopWaits.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;

// An HTTP server inside the test process, listening on 127.0.0.1 on a port
// of the system's choosing. It records the exact bytes that each connection
// sends and, once a request is complete (headers and Content-Length bytes of
// body), answers it as its reply says.
class FakeHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        enum class Kind {
            Send,           // the bytes, then close
            SendKeepOpen,   // the bytes, then wait for CloseConnections()
            Close,          // close without answering
            Stall,          // neither answer nor close
            Flood,          // the bytes, then endless filler until the client closes
            Drip,           // the bytes in small pieces with pauses between, then close
            DripKeepOpen,   // as Drip, then wait for CloseConnections()
        };
        Kind kind = Kind::Send;
        QByteArray bytes;
        int chunkSize = 0;
        int intervalMs = 0;

        static Reply Send(const QByteArray &bytes) { return {Kind::Send, bytes}; }
        static Reply SendKeepOpen(const QByteArray &bytes) { return {Kind::SendKeepOpen, bytes}; }
        static Reply Close() { return {Kind::Close, {}}; }
        static Reply Stall() { return {Kind::Stall, {}}; }
        static Reply Flood(const QByteArray &head) { return {Kind::Flood, head}; }
        static Reply Drip(const QByteArray &bytes, int chunkSize, int intervalMs)
        {
            return {Kind::Drip, bytes, chunkSize, intervalMs};
        }
        static Reply DripKeepOpen(const QByteArray &bytes, int chunkSize, int intervalMs)
        {
            return {Kind::DripKeepOpen, bytes, chunkSize, intervalMs};
        }
    };

    // A flood stops by itself after this many bytes.
    static constexpr qint64 FloodLimit = 64 * 1024 * 1024;

    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    quint16 Port() const;
    // "http://127.0.0.1:<port>" followed by the path and query.
    QString Url(const QString &pathAndQuery = QStringLiteral("/")) const;

    // Every connection gets this reply.
    void SetReply(const Reply &reply);
    // The n-th connection gets the n-th reply; the last one serves the rest.
    void SetReplies(const QList<Reply> &replies);
    // A request whose path (without the query) is `path` gets this reply,
    // whatever the order of its connection.
    void SetReplyForPath(const QByteArray &path, const Reply &reply);
    // Stops listening: connections to Port() are refused from now on (the
    // port is not reserved any more, but nothing of ours listens there).
    void Refuse();
    // Closes every open connection from the server's side.
    void CloseConnections();

    // The bytes received on each connection, in the order of connection.
    QList<QByteArray> Requests() const;
    // The bytes of the requests for this path, in the order of connection.
    QList<QByteArray> RequestsTo(const QByteArray &path) const;
    int OpenConnections() const;
    qint64 BytesSent() const;

    // "HTTP/1.0 <status> <reason>", the given header lines, Content-Length,
    // an empty line and the body.
    static QByteArray Answer(int status, const QByteArray &body,
                             const QList<QByteArray> &headerLines = {});

private:
    struct Connection;
    void Accept();
    void Receive(Connection &connection);
    void Flood(Connection &connection);
    void DripNext(Connection &connection);

    QTcpServer *m_server;
    quint16 m_port = 0;
    QList<Reply> m_replies{Reply::Send(Answer(200, {}))};
    QList<QPair<QByteArray, Reply>> m_pathReplies;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

