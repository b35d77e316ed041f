#include "OnlineTestSupport.h"
#include "support/EventLoopWaits.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Request
{
    QByteArray requestLine;
    QSet<QByteArray> headers;
    QByteArray body;
};

Request Split(const QByteArray &bytes)
{
    const qsizetype headerEnd = bytes.indexOf("\r\n\r\n");
    QList<QByteArray> lines = bytes.left(headerEnd).split('\n');
    Request request;
    request.requestLine = lines.takeFirst().trimmed();
    for (const QByteArray &line : lines)
        request.headers.insert(line.trimmed());
    request.body = RequestBody(bytes);
    return request;
}

const QByteArray kEnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
    "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soapenv:Body>";
const QByteArray kEnvelopeEnd =
    "</dataVectors></parameters></objRequestParameters></execute></soapenv:Body></soapenv:Envelope>";
const QByteArray kDatatypes = "=\"http://datatypes.webservice.wortschatz.uni_leipzig.de\">";

QByteArray DataRow(int n, const QByteArray &text)
{
    const QByteArray ns = "ns" + QByteArray::number(n);
    return "<" + ns + ":dataRow xmlns:" + ns + kDatatypes + text + "</" + ns + ":dataRow>";
}

QByteArray Body(const QByteArray &urn, bool withLimit, const QByteArray &word)
{
    QByteArray body = kEnvelopeStart + "<execute xmlns=\"" + urn
        + "\"><objRequestParameters><corpus>de</corpus><parameters><dataVectors>";
    int n = 0;
    if (withLimit) {
        body += DataRow(++n, "Limit");
        body += DataRow(++n, "50") + "</dataVectors><dataVectors>";
    }
    body += DataRow(++n, "Wort");
    body += DataRow(++n, word);
    return body + kEnvelopeEnd;
}

class RequestTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSearchState(); }

    FakeSearchWin searchWin{FakeSearchWin::Unwired};
    SearchAccessStandIn search;
    OnlineServices services;
};

} // namespace

TEST_F(RequestTest, WordCorpusRequestsCarryTheExactHeadersAndEnvelope)
{
    struct Case
    {
        const char *path;
        QByteArray urn;
        bool withLimit;
        std::function<void(const QString &)> check;
    };
    const QList<Case> cases = {
        {"/axis/services/Baseform", "urn:Baseform", false,
         [](const QString &w) { DIC::gUL_Baseform->Check(w); }},
        {"/axis/services/Synonyms", "urn:Synonyms", true,
         [](const QString &w) { DIC::gUL_Synonyms->Check(w); }},
        {"/axis/services/Thesaurus", "urn:Thesaurus", true,
         [](const QString &w) { DIC::gUL_Thesaurus->Check(w); }},
        {"/axis/services/Sachgebiet", "urn:Sachgebiet", false,
         [](const QString &w) { DIC::gUL_Sachgebiete->Check(w); }},
    };
    services.server.SetReply(FakeHttpServer::Reply::Stall());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        c.check(QStringLiteral("Häuser"));
        ASSERT_TRUE(WaitUntil([&] { return services.server.RequestsTo(c.path).size() == 1; }));
        ASSERT_TRUE(WaitUntil([&] {
            return Split(services.server.RequestsTo(c.path).constFirst()).body.endsWith("</soapenv:Envelope>");
        }));
        const Request request = Split(services.server.RequestsTo(c.path).constFirst());

        const QByteArray body = Body(c.urn, c.withLimit, "H\xC3\xA4user");
        EXPECT_EQ(request.body, body);
        EXPECT_EQ(request.requestLine, QByteArray("POST ") + c.path + " HTTP/1.0");
        const QSet<QByteArray> expected = {
            "Host: 127.0.0.1:" + QByteArray::number(services.server.Port()),
            "Accept: application/soap+xml, application/dime, multipart/related, text/*",
            "User-Agent: Axis/1.2RC3",
            "Cache-Control: no-cache",
            "Pragma: no-cache",
            "SOAPAction: execute",
            "Content-Length: " + QByteArray::number(body.size()),
            "Authorization: Basic YW5vbnltb3VzOmFub255bW91cw==",
            "Content-type: text/xml; charset=utf-8",
        };
        EXPECT_EQ(request.headers, expected);
    }
    // Only the base-form request is watched by the time-out.
    EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeSingle);
}

TEST_F(RequestTest, TheWordGoesIntoTheEnvelopeUnescapedAndCountsInBytes)
{
    services.server.SetReply(FakeHttpServer::Reply::Stall());
    const QString word = QStringLiteral("a<b>&ß");
    DIC::gUL_Sachgebiete->Check(word);
    ASSERT_TRUE(WaitUntil([&] {
        const auto requests = services.server.Requests();
        return !requests.isEmpty() && requests.constFirst().endsWith("</soapenv:Envelope>");
    }));
    const Request request = Split(services.server.Requests().constFirst());
    EXPECT_EQ(request.body, Body("urn:Sachgebiet", false, word.toUtf8()));
    EXPECT_TRUE(request.headers.contains("Content-Length: " + QByteArray::number(request.body.size())));
    // Seven bytes: "ß" counts two.
    EXPECT_EQ(request.body.size(), Body("urn:Sachgebiet", false, "").size() + 7);
}

TEST_F(RequestTest, TheLexicalDatabaseQueryIsAGetWithTheDefaultHeadersOnly)
{
    services.server.SetReply(FakeHttpServer::Reply::Stall());
    DIC::gWordNet->Check(QStringLiteral("Häuser"));
    ASSERT_TRUE(WaitUntil([&] { return !services.server.Requests().isEmpty(); }));
    ASSERT_TRUE(WaitUntil([&] { return services.server.Requests().constFirst().endsWith("\r\n\r\n"); }));
    const QByteArray port = QByteArray::number(services.server.Port());
    EXPECT_EQ(services.server.Requests().constFirst(),
              "GET /perl/webwn?o2=&o0=&o7=&o5=&o1=1&o6=&o4=&o3=&s=H%C3%A4user HTTP/1.0\r\n"
              "Host: 127.0.0.1:" + port + "\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n");
    EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeSingle);
}

namespace {

// The request a word-corpus client would send, without sending it.
class RequestProbe : public UL_HTTPSocket
{
public:
    QByteArray Bytes(const QString &word)
    {
        const Service service{QStringLiteral("urn:Baseform"), QStringLiteral("/axis/services/Baseform"), {}};
        return RequestBytes("POST", PrepareRequest(service, word));
    }

protected:
    void Fail() override {}
};

} // namespace

// Without a port in the configured URL, the request goes to port 80 and the
// Host header names no port; the credential comes from its row.
TEST(WordCorpusRequest, HostAndCredentialFollowTheSettings)
{
    TemporaryPreferences preferences;
    preferences.Store(ServiceSettings::cWordCorpusURLRow, QStringLiteral("http://corpus.example/"));
    preferences.Store(ServiceSettings::cWordCorpusCredentialRow, QStringLiteral("dXNlcjpzZWNyZXQ="));
    ServiceSettings::Load();
    RequestProbe probe;
    const Request request = Split(probe.Bytes(QStringLiteral("Haus")));
    EXPECT_EQ(request.requestLine, "POST /axis/services/Baseform HTTP/1.0");
    EXPECT_TRUE(request.headers.contains("Host: corpus.example"));
    EXPECT_TRUE(request.headers.contains("Authorization: Basic dXNlcjpzZWNyZXQ="));
    PREFS::gPrefsDB.reset();
    ServiceSettings::Load();
}
