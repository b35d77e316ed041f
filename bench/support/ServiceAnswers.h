#pragma once

// What the stand-in online services answer, shaped like the real services'
// answers: the word corpus's SOAP answers (a base form with its word class,
// subject groups, synonym lists of up to the 50 values asked for, their
// letters beyond ASCII as character references) and the lexical database's
// query page (its search form, then noun and verb senses, each with the
// word, linked words, a gloss and examples). A word the services do not
// know finds nothing: no values, and the database's "no results" page.

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace bench {

class ServiceAnswers
{
public:
    explicit ServiceAnswers(const QStringList &knownWords)
    {
        for (const QString &word : knownWords)
            m_known.insert(word.toLower());
    }

    // The whole HTTP answer to a complete request.
    QByteArray Answer(const QByteArray &request) const
    {
        const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
        const QByteArray target = requestLine.value(1);
        const QByteArray path = target.first(target.contains('?') ? target.indexOf('?') : target.size());
        if (path.startsWith("/axis/services/")) {
            const QString word = wordOfEnvelope(request.mid(request.indexOf("\r\n\r\n") + 4));
            return http("text/xml; charset=utf-8", wordCorpus(path.mid(15), word, isKnown(word)));
        }
        const QString word = QUrlQuery(QUrl::fromEncoded("http://host" + target))
                                 .queryItemValue(QStringLiteral("s"), QUrl::FullyDecoded);
        return http("text/html; charset=iso-8859-1", lexicalDatabase(word, isKnown(word)));
    }

private:
    static QByteArray http(const QByteArray &type, const QByteArray &body)
    {
        return "HTTP/1.0 200 OK\r\nContent-Type: " + type
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    bool isKnown(const QString &word) const { return m_known.contains(word.toLower()); }

    // The word of a request envelope: the value of its last data row.
    static QString wordOfEnvelope(const QByteArray &body)
    {
        static const QRegularExpression lastRow(
            QStringLiteral(">([^<>]*)</ns[0-9]+:dataRow></dataVectors></parameters>"));
        return lastRow.match(QString::fromUtf8(body)).captured(1);
    }

    // The value as the service writes it: every letter beyond ASCII as a
    // hexadecimal character reference.
    static QByteArray referenced(const QString &value)
    {
        QByteArray text;
        for (const QChar c : value) {
            if (c.unicode() < 0x80)
                text += char(c.unicode());
            else
                text += "&#x" + QByteArray::number(c.unicode(), 16).toUpper() + ';';
        }
        return text;
    }

    // A SOAP answer whose rows (each a vector of values) are the result.
    static QByteArray soap(const QByteArray &service, const QList<QStringList> &rows)
    {
        QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope "
                          "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soapenv:Body>"
                          "<executeResponse xmlns=\"urn:";
        body += service;
        body += "\"><executeReturn><executionTime>0.004</executionTime><result>";
        int prefix = 0;
        for (const QStringList &row : rows) {
            body += "<dataVectors>";
            for (const QString &value : row) {
                const QByteArray ns = "ns" + QByteArray::number(++prefix);
                body += '<' + ns + ":dataRow>" + referenced(value) + "</" + ns + ":dataRow>";
            }
            body += "</dataVectors>";
        }
        return body + "</result></executeReturn></executeResponse></soapenv:Body></soapenv:Envelope>";
    }

    static size_t spread(const QString &word) { return qHash(word.toLower()); }

    static QStringList related(const QString &word, int count, int offset)
    {
        static const QStringList tails = {
            QStringLiteral("bau"),    QStringLiteral("tür"),    QStringLiteral("stück"),
            QStringLiteral("feld"),   QStringLiteral("zeug"),   QStringLiteral("land"),
            QStringLiteral("welt"),   QStringLiteral("weg"),    QStringLiteral("zeit"),
            QStringLiteral("kraft"),  QStringLiteral("spiel"),  QStringLiteral("platz"),
            QStringLiteral("werk"),   QStringLiteral("stelle"), QStringLiteral("lage"),
            QStringLiteral("form"),   QStringLiteral("art"),    QStringLiteral("gut"),
            QStringLiteral("raum"),   QStringLiteral("teil"),   QStringLiteral("wert"),
            QStringLiteral("zug"),    QStringLiteral("fach"),   QStringLiteral("größe"),
            QStringLiteral("schaft"),
        };
        static const QStringList heads = {
            QStringLiteral("Grund"), QStringLiteral("Haupt"), QStringLiteral("Neben"),
            QStringLiteral("Über"),  QStringLiteral("Vor"),   QStringLiteral("Nach"),
            QStringLiteral("Mit"),   QStringLiteral("Gegen"), QStringLiteral("Hinter"),
            QStringLiteral("Unter"), QStringLiteral("Ober"),  QStringLiteral("Außen"),
            QStringLiteral("Innen"), QStringLiteral("Ur"),    QStringLiteral("Groß"),
            QStringLiteral("Klein"), QStringLiteral("Alt"),   QStringLiteral("Neu"),
            QStringLiteral("Hoch"),  QStringLiteral("Tief"),  QStringLiteral("Früh"),
            QStringLiteral("Spät"),  QStringLiteral("Rück"),  QStringLiteral("Voll"),
            QStringLiteral("Halb"),
        };
        // The word with a tail, with a head, and with both: 75 words, of
        // which `count` from `offset` on.
        QStringList words;
        for (int i = offset; i < offset + count; ++i) {
            const int k = i % 25;
            words.append(i < 25       ? word + tails.at(k)
                             : i < 50 ? heads.at(k) + word.toLower()
                                      : heads.at(k) + word.toLower() + tails.at(k));
        }
        return words;
    }

    static QByteArray wordCorpus(const QByteArray &service, const QString &word, bool known)
    {
        if (!known)
            return soap(service, {});
        if (service == "Baseform") {
            const QString code = word.front().isUpper() ? QStringLiteral("S")
                : word.endsWith(QLatin1String("en"))    ? QStringLiteral("V")
                                                        : QStringLiteral("A");
            return soap(service, {{word, code}});
        }
        if (service == "Sachgebiet") {
            static const QStringList groups = {
                QStringLiteral("Bauwesen"),
                QStringLiteral("Architektur/Wohnen"),
                QStringLiteral("Verkehr"),
                QStringLiteral("Natur/Umwelt"),
                QStringLiteral("Sport/Spiel"),
                QStringLiteral("Familie"),
                QStringLiteral("Wirtschaft/Finanzen"),
                QStringLiteral("Musik"),
                QStringLiteral("Ernährung"),
                QStringLiteral("Schule/Bildung"),
                QStringLiteral("Geographie"),
                QStringLiteral("Gefühle"),
            };
            QList<QStringList> rows;
            for (size_t i = 0; i < 3; ++i)
                rows.append({groups.at(qsizetype((spread(word) + i * 5) % size_t(groups.size())))});
            return soap(service, rows);
        }
        // The synonyms, and the thesaurus, half of whose words the synonyms
        // have too.
        QList<QStringList> rows;
        for (const QString &synonym : related(word, 50, service == "Synonyms" ? 0 : 25))
            rows.append({synonym});
        return soap(service, rows);
    }

    // The head of every query page: the title, the links and the search
    // form with its options, all before the first heading.
    static QByteArray pageHead(const QByteArray &word)
    {
        QByteArray head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n"
                          "<title>WordNet Search - 3.1</title>\n</head>\n<body>\n<div class=\"header\">"
                          "<a href=\"../index.html\">WordNet home page</a> - <a href=\"../man/wnstats.html\">"
                          "Glossary</a> - <a href=\"../help/index.html\">Help</a></div>\n"
                          "<form method=\"get\" action=\"webwn\"><b>Word to search for:</b> "
                          "<input type=\"text\" name=\"s\" maxlength=\"500\" value=\"";
        head += word;
        head += "\">\n<input type=\"submit\" name=\"sub\" value=\"Search WordNet\">\n";
        for (const char *option : {"o2", "o0", "o8", "o1", "o7", "o5", "o9", "o6", "o3", "o4", "h"})
            head += "<input type=\"hidden\" name=\"" + QByteArray(option) + "\" value=\"\">";
        head +=
            "</form>\n<b>Display Options:</b> <select name=\"o\">"
            "<option value=\"\">(Select option to change)</option>"
            "<option value=\"o0\">Show Example sentences</option><option value=\"o1\">Show Glosses</option>"
            "<option value=\"o2\">Show Frequency counts</option>"
            "<option value=\"o3\">Show Database Locations</option>"
            "<option value=\"o4\">Show Lexical File Info</option></select>\n"
            "<br>Key: \"S:\" = Show Synset (semantic) relations, \"W:\" = Show Word (lexical) relations"
            "<br>Display options for sense: (gloss) \"an example sentence\"\n<hr>\n";
        return head;
    }

    static QByteArray lexicalDatabase(const QString &word, bool known)
    {
        const QByteArray w = word.toLatin1();
        QByteArray page = pageHead(w);
        if (!known)
            return page + "<h3>Your search did not return any results.</h3>\n</body></html>\n";

        static const QList<QByteArray> linked = {"home",     "place",     "dwelling", "abode",
                                                 "building", "structure", "unit",     "piece",
                                                 "item",     "thing",     "object",   "form"};
        static const QList<QByteArray> glosses = {
            "a %1 that serves as the usual example of its kind; the common sense of the word",
            "the people or things that a %1 gathers or holds together",
            "an instance of %1 as it is met with in daily life",
            "a representation of a %1 in a picture, a story or a play",
            "the place or the time at which a %1 is usually found",
            "a member of a family or class that resembles a %1",
        };
        const QByteArray link =
            "<a href=\"webwn?o2=&amp;o0=1&amp;o8=1&amp;o1=1&amp;o7=&amp;o5=&amp;o9=&amp;o6="
            "&amp;o3=&amp;o4=&amp;s=";
        // A sense line: the synset link, the mark, the word, one to three
        // linked words, the gloss and two examples.
        const auto sense = [&](int number, const char *mark, const QByteArray &gloss) {
            const QByteArray n = QByteArray::number(number);
            QByteArray line =
                "<li>" + link + w + "&amp;i=" + n + "&amp;h=000#c\">S:</a> (" + mark + ") <b>" + w + "</b>";
            for (int k = 0; k <= number % 3; ++k) {
                const QByteArray &other = linked.at(qsizetype((spread(word) + size_t(number * 3 + k)) % 12));
                line += ", " + link + other + "\">" + other + "</a>";
            }
            line += " (" + QByteArray(gloss).replace("%1", w) + ") <i>\"the " + w
                + " was there\"; \"she thought of the " + w + " all day\"</i></li>\n";
            return line;
        };
        page += "<h3>Noun</h3>\n<ul>\n";
        for (int i = 0; i < 6; ++i)
            page += sense(i, "n", glosses.at(i));
        page += "</ul>\n<h3>Verb</h3>\n<ul>\n";
        page += sense(6, "v", "put into or provide with a %1");
        page += sense(7, "v", "act as a %1 does");
        return page + "</ul>\n</body></html>\n";
    }

    QSet<QString> m_known;
};

} // namespace bench
