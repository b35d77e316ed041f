#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <memory>

class QTcpSocket;

namespace fw {

using HeaderList = QList<QPair<QString, QString>>;

// An asynchronous HTTP/1.0 client. Requests carry exactly the headers set
// here; the answer is delivered once the server closes the connection.
class HTTPSocket : public QObject
{
    Q_OBJECT
public:
    // Answers above this size end in Error, not in memory growth.
    static constexpr qint64 MaximumAnswerSize = 8 * 1024 * 1024;

    // Error codes passed to Error().
    enum ErrorCode {
        ConnectionRefused = 102,
        HostNotFound = 103,
        ConnectionFailed = 100,
        AnswerTooLarge = 105,
        MalformedAnswer = 106,
    };

    explicit HTTPSocket(QObject *parent = nullptr);
    ~HTTPSocket() override;

    void SetRequestHeader(const QString &name, const QString &value);
    void ClearRequestHeaders();
    HeaderList RequestHeaders() const;
    void SetPostContent(const QByteArray &content, const QString &contentType);

    void Post(const QString &url);
    void Get(const QString &url);
    bool IsConnected() const;
    // Closes from our side: raises no event.
    void Close();

protected:
    virtual void PageReceived(const QString &url, int httpStatus, const HeaderList &headers,
                              const QByteArray &content);
    // Status 401. Answering true with name and password would repeat the
    // request with credentials; false sends nothing more.
    virtual bool AuthenticationRequired(const QString &realm, QString &name, QString &password);
    virtual void Error(int code);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fw
