#pragma once

#include "TemporaryPreferences.h"
#include "dictionary/DIC.h"
#include "search/OnlineClientsLink.h"
#include "search/PMC.h"
#include "sources/ServiceSettings.h"
#include "support/FakeHttpServer.h"
#include "support/ModuleState.h"
#include "support/QStringPrinting.h"
#include "support/SearchAccessStandIn.h"
#include "support/SearchStandIns.h"

#include <QColor>

// The search window: its field's colour and the request time-out are what
// the online clients and their completions touch.
using search_test::FakeSearchWin;

// Both services on a fake server of the test's, and the five clients of the
// run, for as long as the object lives.
class OnlineServices
{
public:
    OnlineServices()
    {
        m_preferences.Store(ServiceSettings::cWordCorpusURLRow, server.Url(QString()));
        m_preferences.Store(ServiceSettings::cLexicalDatabaseURLRow, server.Url(QString()));
        ServiceSettings::Load();
        DIC::gUL_Baseform = std::make_unique<UL_Baseform>();
        DIC::gUL_Sachgebiete = std::make_unique<UL_Sachgebiete>();
        DIC::gUL_Synonyms = std::make_unique<UL_Synonyms>();
        DIC::gUL_Thesaurus = std::make_unique<UL_Thesaurus>();
        DIC::gWordNet = std::make_unique<WordNetSocket>();
    }
    ~OnlineServices()
    {
        DIC::gUL_Baseform.reset();
        DIC::gUL_Sachgebiete.reset();
        DIC::gUL_Synonyms.reset();
        DIC::gUL_Thesaurus.reset();
        DIC::gWordNet.reset();
    }

private:
    // Gone last: the settings go back to the built-in values once the
    // preferences are closed.
    struct BuiltInSettingsAfterwards
    {
        ~BuiltInSettingsAfterwards() { ServiceSettings::Load(); }
    } m_builtInAfterwards;

public:
    FakeHttpServer server;

private:
    TemporaryPreferences m_preferences;
};

// What follows the empty line of a request.
inline QByteArray RequestBody(const QByteArray &request)
{
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

// A word-corpus answer whose dataRow elements hold the values, in the
// service's style: each value behind a start tag with a namespace prefix.
inline QByteArray WordCorpusAnswer(const QStringList &values)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope "
                      "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                      "<executeResponse><executeReturn><result><dataVectors>";
    int n = 0;
    for (const QString &value : values) {
        const QByteArray ns = "ns" + QByteArray::number(++n);
        body += "<" + ns + ":dataRow>" + value.toUtf8() + "</" + ns + ":dataRow>";
    }
    body += "</dataVectors></result></executeReturn></executeResponse></soapenv:Body></soapenv:Envelope>";
    return FakeHttpServer::Answer(200, body, {"Content-Type: text/xml; charset=utf-8"});
}
