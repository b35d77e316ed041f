#pragma once

#include "WordServiceSocket.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class SearchAccess;

// The common base of the word-corpus service clients: the SOAP request on
// the wire and the reading of the answers' values.
class UL_HTTPSocket : public WordServiceSocket
{
public:
    UL_HTTPSocket();

    // The word with the case of its first letter toggled, the form tried a
    // second time when the first was not recognised.
    static QString ChangeCase(const QString &word);

    // The answer taken as UTF-8, with every hexadecimal character reference
    // ("&#x" hex digits ";") replaced by the Windows-1252 character of that
    // code, as often as replacing makes new ones. Decimal references and
    // named entities stay. Lets the window's events through now and then
    // while it works through an answer of megabytes.
    static QString ConvertResponseToUTF8(const QByteArray &text);

    // Whether the base-form request in flight is the first try for its word.
    bool gFirstTry = true;
    // The word of the latest request; every report of the client carries it.
    QString gSearchWord;

    // One operation of the service: its URN, its path on the service host
    // and its parameter rows (key, value) in order; the word is the value of
    // the last row and is left out here.
    struct Service
    {
        QString urn;
        QString path;
        QList<QPair<QString, QString>> rowsBeforeWord;
    };

protected:
    // Sets the body and the header set of a request for the word (the socket
    // adds Host, Content-type and Content-Length) and returns the URL to
    // post it to.
    QString PrepareRequest(const Service &service, const QString &word);
};

// The values of an answer, in document order: the texts that follow the
// start tags of the dataRow elements, each up to the next "<".
class UL_AnswerValues
{
public:
    explicit UL_AnswerValues(const QString &answer);
    bool Next(QString &value);

    // A value without a visible character names nothing; taken, it would
    // show as an empty entry between two others.
    static bool IsBlank(const QString &value);

private:
    QRegularExpressionMatchIterator m_matches;
};
