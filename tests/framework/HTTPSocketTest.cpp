#include "framework/HTTPSocket.h"
#include "support/FakeHttpServer.h"
#include "support/HeapWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using fw::HeaderList;
using fw::HTTPAnswerReader;
using fw::HTTPSocket;
using Reply = FakeHttpServer::Reply;

namespace {

// Records every event and can act from inside one.
class ProbeSocket : public HTTPSocket
{
public:
    struct Page
    {
        QString url;
        int status = 0;
        HeaderList headers;
        QByteArray content;
    };

    using HTTPSocket::RequestBytes;

    int Events() const { return int(pages.size() + errors.size() + authentications.size()); }

    QList<Page> pages;
    QList<int> errors;
    QList<HeaderList> authentications;
    QList<bool> connectedInEvent;
    bool authAnswer = false;
    QString authName;
    QString authPassword;
    // Runs at the end of every event; it may delete the socket.
    std::function<void(ProbeSocket &)> onEvent;

protected:
    void PageReceived(const QString &url, int status, const HeaderList &headers,
                      const QByteArray &content) override
    {
        pages.append({url, status, headers, content});
        Finish();
    }

    bool AuthenticationRequired(const HeaderList &headers, QString &name,
                                QString &password) override
    {
        authentications.append(headers);
        name = authName;
        password = authPassword;
        const bool answer = authAnswer;
        Finish();
        return answer;
    }

    void Error(int code) override
    {
        errors.append(code);
        Finish();
    }

private:
    void Finish()
    {
        connectedInEvent.append(IsConnected());
        if (const auto action = onEvent)
            action(*this);
    }
};

bool Contains(const HeaderList &headers, const QString &name, const QString &value)
{
    return headers.contains({name, value});
}

// An answer of exactly the given total size, without Content-Length.
QByteArray AnswerOfSize(qint64 size)
{
    QByteArray answer = "HTTP/1.0 200 OK\r\n\r\n";
    answer.append(QByteArray(size - answer.size(), 'a'));
    return answer;
}

// The same with a Content-Length header that announces its body.
QByteArray AnnouncedAnswerOfSize(qint64 size)
{
    const QByteArray start = "HTTP/1.1 200 OK\r\nContent-Length: ";
    const QByteArray lineEnds = "\r\n\r\n";
    // The length's own digits count towards the size.
    QByteArray length = QByteArray::number(size);
    length = QByteArray::number(size - start.size() - length.size() - lineEnds.size());
    const QByteArray head = start + length + lineEnds;
    return head + QByteArray(size - head.size(), 'a');
}

constexpr int kQuietMs = 200;

} // namespace

namespace {

struct ReadOutcome
{
    HTTPAnswerReader::Progress progress = HTTPAnswerReader::Progress::Incomplete;
    bool beforeTheClose = false; // known before End
    fw::HTTPAnswer answer;
};

// Feeds the pieces as the socket does, never more than the reader has room
// for, and ends the answer when the pieces leave it incomplete.
ReadOutcome ReadInPieces(const QList<QByteArray> &pieces, qint64 limit)
{
    using Progress = HTTPAnswerReader::Progress;
    HTTPAnswerReader reader(limit);
    ReadOutcome outcome;
    for (const QByteArray &piece : pieces) {
        outcome.progress = reader.Add(piece.left(reader.Room()));
        if (outcome.progress != Progress::Incomplete) {
            outcome.beforeTheClose = true;
            break;
        }
    }
    if (!outcome.beforeTheClose)
        outcome.progress = reader.End();
    if (outcome.progress == Progress::Complete)
        outcome.answer = reader.Take();
    return outcome;
}

} // namespace

// However the bytes are cut into reads, the reader comes to the same end.
TEST(HTTPAnswerReader, SameOutcomeForEveryWayOfSplittingTheBytes)
{
    using Progress = HTTPAnswerReader::Progress;
    constexpr qint64 kLimit = 64;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Progress progress;
        bool beforeTheClose;
        int status;
        QByteArray content;
    };
    const QList<Case> cases = {
        {"announced length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX: y\r\n\r\nhello",
         Progress::Complete, true, 200, "hello"},
        {"bytes beyond the length dropped", "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nhello",
         Progress::Complete, true, 200, "he"},
        {"announced empty body", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n",
         Progress::Complete, true, 204, {}},
        {"bare LF line ends", "HTTP/1.0 404 NF\nContent-Length: 1\n\nz", Progress::Complete, true, 404,
         "z"},
        {"no length: the close ends it", "HTTP/1.0 200 OK\r\n\r\nuntil\r\n\r\nclose",
         Progress::Complete, false, 200, "until\r\n\r\nclose"},
        {"body shorter than announced", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nabc",
         Progress::Malformed, false, 0, {}},
        {"no status line", "garbage\r\n\r\nbody", Progress::Malformed, true, 0, {}},
        {"head without its end", "HTTP/1.0 200 OK\r\nServer: x\r\n", Progress::Malformed, false, 0, {}},
        {"length not a number", "HTTP/1.0 200 OK\r\nContent-Length: abc\r\n\r\nabc",
         Progress::Malformed, true, 0, {}},
        {"exactly at the limit", "HTTP/1.0 200 OK\r\nContent-Length: 25\r\n\r\n"
                                 + QByteArray(25, 'a'),
         Progress::Complete, true, 200, QByteArray(25, 'a')},
        {"announced one byte over the limit", "HTTP/1.0 200 OK\r\nContent-Length: 26\r\n\r\na",
         Progress::TooLarge, true, 0, {}},
        {"over the limit without a length", "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(46, 'a'),
         Progress::TooLarge, true, 0, {}},
        {"head alone over the limit", "HTTP/1.0 200 OK\r\nX: " + QByteArray(60, 'x') + "\r\n\r\n",
         Progress::TooLarge, true, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QList<QByteArray>> splits = {{c.bytes}, {}};
        for (const char byte : c.bytes)
            splits.last().append(QByteArray(1, byte));
        for (qsizetype at = 1; at < c.bytes.size(); ++at)
            splits.append({c.bytes.left(at), c.bytes.mid(at)});
        for (const QList<QByteArray> &pieces : splits) {
            SCOPED_TRACE(pieces.first().size());
            const ReadOutcome outcome = ReadInPieces(pieces, kLimit);
            ASSERT_EQ(outcome.progress, c.progress);
            EXPECT_EQ(outcome.beforeTheClose, c.beforeTheClose);
            EXPECT_EQ(outcome.answer.status, c.status);
            EXPECT_EQ(outcome.answer.content, c.content);
        }
    }
}

TEST(HTTPSocketRequest, ComposesTheExactRequestBytes)
{
    struct Case
    {
        const char *name;
        std::function<void(ProbeSocket &)> setup;
        QByteArray method;
        QString url;
        QByteArray expected;
    };
    const QList<Case> cases = {
        {"GET with the default headers, query kept encoded", {}, "GET",
         "http://lexicon.example/perl/webwn?o2=&o1=1&s=caf%C3%A9",
         "GET /perl/webwn?o2=&o1=1&s=caf%C3%A9 HTTP/1.0\r\nHost: lexicon.example\r\n"
         "Accept: */*\r\nAccept-Language: en\r\n\r\n"},
        {"URL without a path asks for the root, a named port goes into Host", {}, "GET",
         "http://127.0.0.1:8080", "GET / HTTP/1.0\r\nHost: 127.0.0.1:8080\r\n"
                                  "Accept: */*\r\nAccept-Language: en\r\n\r\n"},
        {"Host leaves out the user's credential and brackets an IPv6 address",
         [](ProbeSocket &s) { s.ClearRequestHeaders(); }, "GET", "http://user:pw@[::1]:8080/x",
         "GET /x HTTP/1.0\r\nHost: [::1]:8080\r\n\r\n"},
        {"Host spells a non-ASCII name in ASCII", [](ProbeSocket &s) { s.ClearRequestHeaders(); }, "GET", "http://B\u00FCcher.Example/",
         "GET / HTTP/1.0\r\nHost: xn--bcher-kva.example\r\n\r\n"},
        {"Host names a port whenever the URL does", [](ProbeSocket &s) { s.ClearRequestHeaders(); }, "GET", "http://h.example:80/",
         "GET / HTTP/1.0\r\nHost: h.example:80\r\n\r\n"},
        {"setting a name again replaces the value in place, ignoring case",
         [](ProbeSocket &s) {
             s.SetRequestHeader("X-First", "1");
             s.SetRequestHeader("accept", "text/html");
         },
         "GET", "http://h.example/", "GET / HTTP/1.0\r\nHost: h.example\r\nAccept: text/html\r\n"
                                     "Accept-Language: en\r\nX-First: 1\r\n\r\n"},
        {"clearing removes the defaults, and a Host of the caller is replaced",
         [](ProbeSocket &s) {
             s.ClearRequestHeaders();
             s.SetRequestHeader("host", "elsewhere.example");
             s.SetRequestHeader("X-Only", "yes");
         },
         "GET", "http://h.example/p", "GET /p HTTP/1.0\r\nHost: h.example\r\nX-Only: yes\r\n\r\n"},
        {"POST counts the body's bytes and replaces the caller's length and type",
         [](ProbeSocket &s) {
             s.ClearRequestHeaders();
             s.SetRequestHeader("Accept", "text/*");
             s.SetRequestHeader("Host", "h.example");
             s.SetRequestHeader("Content-Length", "999");
             s.SetRequestHeader("content-type", "text/plain");
             s.SetRequestHeader("SOAPAction", "execute");
             s.SetPostContent(QStringLiteral("<w>Straße</w>").toUtf8(), "text/xml; charset=utf-8");
         },
         "POST", "http://h.example/axis/services/Baseform",
         "POST /axis/services/Baseform HTTP/1.0\r\nHost: h.example\r\nAccept: text/*\r\n"
         "SOAPAction: execute\r\nContent-type: text/xml; charset=utf-8\r\n"
         "Content-Length: 14\r\n\r\n<w>Straße</w>"},
        {"POST without content sends a zero length and no type", {}, "POST", "http://h.example/",
         "POST / HTTP/1.0\r\nHost: h.example\r\nAccept: */*\r\nAccept-Language: en\r\n"
         "Content-Length: 0\r\n\r\n"},
        {"GET sends no post content", [](ProbeSocket &s) { s.SetPostContent("body", "text/plain"); },
         "GET", "http://h.example/", "GET / HTTP/1.0\r\nHost: h.example\r\nAccept: */*\r\n"
                                     "Accept-Language: en\r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeSocket socket;
        if (c.setup)
            c.setup(socket);
        EXPECT_EQ(socket.RequestBytes(c.method, c.url), c.expected);
    }
}

TEST(HTTPSocketRequest, SendsThoseBytesOnTheWire)
{
    for (const bool post : {true, false}) {
        SCOPED_TRACE(post ? "POST" : "GET");
        FakeHttpServer server;
        ProbeSocket socket;
        socket.SetRequestHeader("User-Agent", "Probe/1");
        socket.SetPostContent("<a>ü</a>", "text/xml");
        const QString url = server.Url("/svc?x=1&y=%C3%A4");
        post ? socket.Post(url) : socket.Get(url);
        ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
        ASSERT_EQ(server.Requests().size(), 1);
        EXPECT_EQ(server.Requests().first(), socket.RequestBytes(post ? "POST" : "GET", url));
    }
}

TEST(HTTPSocketAnswer, DeliversThePageOnceTheServerClosesWhateverTheStatus)
{
    // Bytes above 127 arrive untouched: pages in Windows-1252 are decoded by the reader.
    const QByteArray body("caf\xe9 \x80 <li>(n)</li>");
    for (const int status : {200, 404, 500}) {
        SCOPED_TRACE(status);
        FakeHttpServer server;
        server.SetReply(Reply::Send(FakeHttpServer::Answer(status, body, {"X-Probe: yes"})));
        ProbeSocket socket;
        const QString url = server.Url("/page");
        socket.Get(url);
        EXPECT_TRUE(socket.IsConnected());
        ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
        ASSERT_EQ(socket.pages.size(), 1);
        const ProbeSocket::Page &page = socket.pages.first();
        EXPECT_EQ(page.url, url);
        EXPECT_EQ(page.status, status);
        EXPECT_TRUE(Contains(page.headers, "X-Probe", "yes"));
        EXPECT_TRUE(Contains(page.headers, "Content-Length", QString::number(body.size())));
        EXPECT_EQ(page.content, body);
        EXPECT_FALSE(socket.IsConnected());
        EXPECT_EQ(socket.connectedInEvent, QList<bool>{false});
        PumpEvents(kQuietMs);
        EXPECT_EQ(socket.Events(), 1);
    }
}

// A keep-alive server leaves the connection open after its answer; the
// announced length tells where the answer ends, and the client hangs up.
TEST(HTTPSocketAnswer, AnswerWithItsFullLengthIsDeliveredWhileTheServerKeepsTheConnection)
{
    struct Case
    {
        const char *name;
        Reply reply;
        QByteArray content;
    };
    const QByteArray page = "<h3>Noun</h3><li>(n) <a>house</a></li>";
    const QList<Case> cases = {
        {"whole answer at once", Reply::SendKeepOpen(FakeHttpServer::Answer(200, page)), page},
        {"empty body", Reply::SendKeepOpen(FakeHttpServer::Answer(200, {})), {}},
        {"body longer than announced",
         Reply::SendKeepOpen("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nbodyextra"), "bod"},
        {"bare LF line ends", Reply::SendKeepOpen("HTTP/1.1 200 OK\ncontent-length: 2\n\nok"), "ok"},
        // Every line end and the empty line torn apart between reads.
        {"head and body in pieces of two bytes",
         Reply::DripKeepOpen(FakeHttpServer::Answer(200, page, {"Connection: keep-alive"}), 2, 5),
         page},
        {"head and body in pieces of three bytes",
         Reply::DripKeepOpen(FakeHttpServer::Answer(200, page), 3, 5), page},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server;
        server.SetReply(c.reply);
        ProbeSocket socket;
        socket.Get(server.Url());
        ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
        ASSERT_EQ(socket.pages.size(), 1);
        EXPECT_EQ(socket.pages.first().status, 200);
        EXPECT_EQ(socket.pages.first().content, c.content);
        EXPECT_EQ(socket.connectedInEvent, QList<bool>{false});
        EXPECT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
        PumpEvents(50);
        EXPECT_EQ(socket.Events(), 1);
    }
}

TEST(HTTPSocketAnswer, AnswerWithoutLengthRunsUntilTheServerCloses)
{
    FakeHttpServer server;
    const QByteArray answer = "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nno length";
    server.SetReply(Reply::SendKeepOpen(answer));
    ProbeSocket socket;
    socket.Get(server.Url());
    ASSERT_TRUE(WaitUntil([&] { return server.BytesSent() == answer.size(); }));
    PumpEvents(kQuietMs);
    EXPECT_EQ(socket.Events(), 0);
    EXPECT_TRUE(socket.IsConnected());

    server.CloseConnections();
    ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
    ASSERT_EQ(socket.pages.size(), 1);
    EXPECT_EQ(socket.pages.first().content, "no length");
    EXPECT_FALSE(socket.IsConnected());
}

TEST(HTTPSocketAnswer, MalformedAnswersEndInAnErrorOrAReadablePage)
{
    struct Case
    {
        const char *name;
        QByteArray answer;
        int status; // 0: Error(MalformedAnswer) expected
        QByteArray content;
    };
    const QList<Case> cases = {
        {"no status line", "garbage\r\n\r\nbody", 0, {}},
        {"header line without a colon", "HTTP/1.0 200 OK\r\nNoColonHere\r\n\r\nbody", 0, {}},
        {"header block without an end", "HTTP/1.0 200 OK\r\nServer: x\r\n", 0, {}},
        {"body shorter than Content-Length", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nshort",
         0, {}},
        {"Content-Length not a number", "HTTP/1.0 200 OK\r\nContent-Length: abc\r\n\r\nbody", 0, {}},
        {"bytes beyond Content-Length dropped",
         "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nbodyextra", 200, "bod"},
        {"bare LF line ends", "HTTP/1.1 404 Not Found\nServer: x\n\nlf only", 404, "lf only"},
        {"status without reason, body up to the close", "HTTP/1.0 500\r\n\r\nno length", 500,
         "no length"},
        {"empty body", "HTTP/1.0 200 OK\r\n\r\n", 200, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server;
        server.SetReply(Reply::Send(c.answer));
        ProbeSocket socket;
        socket.Get(server.Url());
        ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
        if (c.status == 0) {
            EXPECT_EQ(socket.errors, QList<int>{HTTPSocket::MalformedAnswer});
        } else {
            ASSERT_EQ(socket.pages.size(), 1);
            EXPECT_EQ(socket.pages.first().status, c.status);
            EXPECT_EQ(socket.pages.first().content, c.content);
        }
        EXPECT_EQ(socket.Events(), 1);
    }

    // A server that closes without answering at all.
    FakeHttpServer server;
    server.SetReply(Reply::Close());
    ProbeSocket socket;
    socket.Get(server.Url());
    ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
    EXPECT_EQ(socket.errors, QList<int>{HTTPSocket::MalformedAnswer});
}

TEST(HTTPSocketAnswer, SizeLimitIsInclusive)
{
    for (const bool announced : {false, true}) {
        for (const qint64 size : {HTTPSocket::MaximumAnswerSize, HTTPSocket::MaximumAnswerSize + 1}) {
            SCOPED_TRACE(size);
            SCOPED_TRACE(announced ? "with Content-Length, kept open" : "up to the close");
            FakeHttpServer server;
            const QByteArray answer = announced ? AnnouncedAnswerOfSize(size) : AnswerOfSize(size);
            server.SetReply(announced ? Reply::SendKeepOpen(answer) : Reply::Send(answer));
            ProbeSocket socket;
            socket.Get(server.Url());
            ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }, 20000));
            if (size <= HTTPSocket::MaximumAnswerSize) {
                ASSERT_EQ(socket.pages.size(), 1);
                EXPECT_EQ(socket.pages.first().content.size(), size - answer.indexOf("\r\n\r\n") - 4);
            } else {
                EXPECT_EQ(socket.errors, QList<int>{HTTPSocket::AnswerTooLarge});
            }
            EXPECT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
        }
    }
}

// Refused on its head: the body is neither awaited nor read.
TEST(HTTPSocketAnswer, AnnouncedLengthOverTheLimitEndsTheRequestAtOnce)
{
    FakeHttpServer server;
    server.SetReply(Reply::SendKeepOpen("HTTP/1.1 200 OK\r\nContent-Length: "
                                        + QByteArray::number(HTTPSocket::MaximumAnswerSize)
                                        + "\r\n\r\nthe start of a long body"));
    ProbeSocket socket;
    socket.Get(server.Url());
    ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
    EXPECT_EQ(socket.errors, QList<int>{HTTPSocket::AnswerTooLarge});
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
}

// The answer grows as its bytes come; no read sets room aside for the
// largest answer there could be.
TEST(HTTPSocketAnswer, ReadingTakesHeapInProportionToTheAnswer)
{
    if (!HeapWatch::Available())
        GTEST_SKIP() << "the sanitizer's allocator cannot be watched";
    const QByteArray body(256 * 1024, 'a');
    for (const Reply &reply : {Reply::Send(FakeHttpServer::Answer(200, body)),
                               Reply::Drip(FakeHttpServer::Answer(200, body), 32 * 1024, 1)}) {
        FakeHttpServer server;
        server.SetReply(reply);
        ProbeSocket socket;
        const HeapWatch watch;
        socket.Get(server.Url());
        ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
        ASSERT_EQ(socket.pages.size(), 1);
        EXPECT_EQ(socket.pages.first().content.size(), body.size());
        // The server's buffers and ours, a few times the answer at most,
        // and far from the size limit.
        EXPECT_LT(watch.LargestRequest(), 4 * body.size());
        EXPECT_LT(watch.PeakGrowth(), 8 * body.size());
    }
}

TEST(HTTPSocketAnswer, EndlessAnswerIsCutOffWithAnError)
{
    FakeHttpServer server;
    server.SetReply(Reply::Flood("HTTP/1.0 200 OK\r\n\r\n"));
    ProbeSocket socket;
    socket.Get(server.Url());
    ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }, 20000));
    EXPECT_EQ(socket.errors, QList<int>{HTTPSocket::AnswerTooLarge});
    EXPECT_FALSE(socket.IsConnected());
    // The client hung up instead of reading on.
    ASSERT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
    EXPECT_LT(server.BytesSent(), FakeHttpServer::FloodLimit);
    EXPECT_TRUE(socket.pages.isEmpty());
}

TEST(HTTPSocketAuthentication, RefusedDemandEndsTheRequestQuietly)
{
    FakeHttpServer server;
    server.SetReply(Reply::Send(
        FakeHttpServer::Answer(401, "denied", {"WWW-Authenticate: Basic realm=\"corpus\""})));
    ProbeSocket socket;
    socket.Post(server.Url("/axis/services/Baseform"));
    ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
    ASSERT_EQ(socket.authentications.size(), 1);
    EXPECT_TRUE(Contains(socket.authentications.first(), "WWW-Authenticate",
                         "Basic realm=\"corpus\""));
    EXPECT_FALSE(socket.IsConnected());
    PumpEvents(kQuietMs);
    EXPECT_EQ(socket.Events(), 1);
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST(HTTPSocketAuthentication, AcceptedDemandRepeatsTheRequestWithCredentials)
{
    for (const bool post : {false, true}) {
        SCOPED_TRACE(post ? "POST" : "GET");
        FakeHttpServer server;
        server.SetReplies({Reply::Send(FakeHttpServer::Answer(401, {})),
                           Reply::Send(FakeHttpServer::Answer(200, "welcome"))});
        ProbeSocket socket;
        socket.authAnswer = true;
        socket.authName = "user";
        socket.authPassword = "secret";
        socket.SetPostContent("<execute>Haus</execute>", "text/xml");
        const QString url = server.Url("/private?q=1");
        post ? socket.Post(url) : socket.Get(url);
        ASSERT_TRUE(WaitUntil([&] { return !socket.pages.isEmpty(); }));
        EXPECT_EQ(socket.authentications.size(), 1);
        EXPECT_EQ(socket.pages.first().content, "welcome");
        ASSERT_EQ(server.Requests().size(), 2);
        // The same request once more, now with the credential among its headers.
        const QByteArray method = post ? "POST" : "GET";
        EXPECT_FALSE(server.Requests().at(0).contains("Authorization"));
        EXPECT_EQ(server.Requests().at(1), socket.RequestBytes(method, url));
        EXPECT_TRUE(server.Requests().at(1).startsWith(method + " /private?q=1 HTTP/1.0\r\n"));
        EXPECT_TRUE(server.Requests().at(1).contains("\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"));
        EXPECT_EQ(server.Requests().at(1).endsWith("\r\n\r\n<execute>Haus</execute>"), post);
    }
}

TEST(HTTPSocketFailure, UnreachableServersRaiseErrorAfterTheCallReturns)
{
    FakeHttpServer server;
    server.Refuse();
    struct Case
    {
        QString url;
        int code;
    };
    const QList<Case> cases = {
        {server.Url("/gone"), HTTPSocket::ConnectionRefused},
        {"http:///no-host", HTTPSocket::HostNotFound},
        {"http://bad host/", HTTPSocket::HostNotFound},
        {"", HTTPSocket::HostNotFound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        ProbeSocket socket;
        socket.Get(c.url);
        EXPECT_EQ(socket.Events(), 0);
        EXPECT_TRUE(socket.IsConnected());
        ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
        EXPECT_EQ(socket.errors, QList<int>{c.code});
        EXPECT_FALSE(socket.IsConnected());
        PumpEvents(50);
        EXPECT_EQ(socket.Events(), 1);
    }
}

TEST(HTTPSocketClose, CloseFromOurSideRaisesNoEvent)
{
    for (const Reply &reply : {Reply::Stall(), Reply::SendKeepOpen("HTTP/1.0 200 OK\r\n\r\npart of a page"),
                               Reply::SendKeepOpen("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nhalf")}) {
        FakeHttpServer server;
        server.SetReply(reply);
        ProbeSocket socket;
        socket.Get(server.Url());
        ASSERT_TRUE(WaitUntil([&] { return server.Requests().value(0).endsWith("\r\n\r\n"); }));
        EXPECT_TRUE(socket.IsConnected());
        socket.Close();
        EXPECT_FALSE(socket.IsConnected());
        ASSERT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
        PumpEvents(kQuietMs);
        EXPECT_EQ(socket.Events(), 0);
    }
}

TEST(HTTPSocketClose, NewRequestDropsTheOldConnectionAndItsAnswer)
{
    FakeHttpServer server;
    server.SetReplies({Reply::SendKeepOpen("HTTP/1.0 200 OK\r\n\r\nfirst"),
                       Reply::Send(FakeHttpServer::Answer(200, "second"))});
    ProbeSocket socket;
    socket.Get(server.Url("/first"));
    ASSERT_TRUE(WaitUntil([&] { return server.BytesSent() > 0; }));
    PumpEvents(50);
    socket.Get(server.Url("/second"));
    ASSERT_TRUE(WaitUntil([&] { return socket.Events() > 0; }));
    server.CloseConnections();
    PumpEvents(kQuietMs);
    ASSERT_EQ(socket.pages.size(), 1);
    EXPECT_EQ(socket.pages.first().url, server.Url("/second"));
    EXPECT_EQ(socket.pages.first().content, "second");
    EXPECT_EQ(socket.Events(), 1);
    EXPECT_EQ(server.OpenConnections(), 0);
}

TEST(HTTPSocketClose, DestroyingAConnectedSocketHangsUp)
{
    FakeHttpServer server;
    server.SetReply(Reply::Stall());
    auto socket = std::make_unique<ProbeSocket>();
    socket->Get(server.Url());
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() == 1; }));
    socket.reset();
    EXPECT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
}

TEST(HTTPSocketReentrancy, HandlerMaySendTheNextRequest)
{
    FakeHttpServer server;
    server.SetReplies({Reply::Send(FakeHttpServer::Answer(200, "one")),
                       Reply::Send(FakeHttpServer::Answer(200, "two"))});
    ProbeSocket socket;
    socket.onEvent = [&](ProbeSocket &s) {
        if (s.pages.size() == 1)
            s.Get(server.Url("/two"));
        EXPECT_EQ(s.IsConnected(), s.pages.size() == 1);
    };
    socket.Get(server.Url("/one"));
    ASSERT_TRUE(WaitUntil([&] { return socket.pages.size() == 2; }));
    EXPECT_EQ(socket.pages.at(1).content, "two");
    EXPECT_FALSE(socket.IsConnected());
}

TEST(HTTPSocketReentrancy, HandlerMayRetryAfterAnError)
{
    FakeHttpServer refusing;
    refusing.Refuse();
    FakeHttpServer working;
    working.SetReply(Reply::Send(FakeHttpServer::Answer(200, "ok")));
    ProbeSocket socket;
    socket.onEvent = [&](ProbeSocket &s) {
        if (s.Events() == 1)
            s.Post(working.Url());
    };
    socket.Post(refusing.Url());
    ASSERT_TRUE(WaitUntil([&] { return socket.Events() == 2; }));
    EXPECT_EQ(socket.errors, QList<int>{HTTPSocket::ConnectionRefused});
    ASSERT_EQ(socket.pages.size(), 1);
    EXPECT_EQ(socket.pages.first().content, "ok");
}

TEST(HTTPSocketReentrancy, HandlerMayCloseOrDeleteTheSocket)
{
    const QList<Reply> replies = {Reply::Send(FakeHttpServer::Answer(200, "page")),
                                  Reply::Send(FakeHttpServer::Answer(401, {})),
                                  Reply::Flood("HTTP/1.0 200 OK\r\n\r\n"), Reply::Close()};
    for (const bool deleteIt : {false, true}) {
        for (const Reply &reply : replies) {
            SCOPED_TRACE(reply.bytes.left(16).toStdString());
            SCOPED_TRACE(deleteIt ? "delete" : "close");
            FakeHttpServer server;
            server.SetReply(reply);
            auto socket = std::make_unique<ProbeSocket>();
            int events = 0;
            socket->onEvent = [&](ProbeSocket &s) {
                ++events;
                if (deleteIt)
                    socket.reset();
                else
                    s.Close();
            };
            socket->Get(server.Url());
            ASSERT_TRUE(WaitUntil([&] { return events > 0; }, 20000));
            PumpEvents(50);
            EXPECT_EQ(events, 1);
            EXPECT_EQ(socket == nullptr, deleteIt);
            EXPECT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
        }
    }
}
