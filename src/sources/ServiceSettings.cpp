#include "ServiceSettings.h"

#include "Logging.h"
#include "core/PREFS.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QUrl>
#include <QVariant>

namespace ServiceSettings {

namespace {

QString gWordCorpusURL = cDefaultWordCorpusURL;
QString gWordCorpusCredential = cDefaultWordCorpusCredential;
QString gLexicalDatabaseURL = cDefaultLexicalDatabaseURL;

// A plain http URL with a host; its path, if any, becomes a prefix of the
// services' paths. The empty text when the value is no such URL.
QString UsableURL(const QString &value)
{
    if (!value.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return {};
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery()
        || url.hasFragment())
        return {};
    QString usable = value;
    while (usable.endsWith(QLatin1Char('/')))
        usable.chop(1);
    return usable;
}

QString UsableCredential(const QString &value)
{
    static const QRegularExpression base64(
        QStringLiteral("^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$"));
    if (value.isEmpty() || !base64.match(value).hasMatch())
        return {};
    return value;
}

// The row's text when it is usable, else the built-in value; an unusable row
// is named on stderr, since nothing else would tell why it has no effect.
QString Setting(const QString &row, const QString &builtIn, QString (*usable)(const QString &),
                const char *expected)
{
    const QVariant stored = PREFS::Retrieve(row);
    if (stored.isNull())
        return builtIn;
    const QString value = stored.typeId() == QMetaType::QString ? usable(stored.toString().trimmed())
                                                                : QString();
    if (value.isEmpty()) {
        // The category names the program; the note adds no prefix of its own.
        qCWarning(lcSources, "the preference %s is not %s; using %s",
                  row.toUtf8().constData(), expected, builtIn.toUtf8().constData());
        return builtIn;
    }
    return value;
}

} // namespace

void Load()
{
    gWordCorpusURL = cDefaultWordCorpusURL;
    gWordCorpusCredential = cDefaultWordCorpusCredential;
    gLexicalDatabaseURL = cDefaultLexicalDatabaseURL;
    if (!PREFS::gPrefsDB)
        return;
    gWordCorpusURL = Setting(cWordCorpusURLRow, cDefaultWordCorpusURL, UsableURL, "an http:// URL");
    gWordCorpusCredential = Setting(cWordCorpusCredentialRow, cDefaultWordCorpusCredential,
                                    UsableCredential, "a Base64 text");
    gLexicalDatabaseURL = Setting(cLexicalDatabaseURLRow, cDefaultLexicalDatabaseURL, UsableURL,
                                  "an http:// URL");
}

QString WordCorpusURL()
{
    return gWordCorpusURL;
}

QString WordCorpusCredential()
{
    return gWordCorpusCredential;
}

QString LexicalDatabaseURL()
{
    return gLexicalDatabaseURL;
}

} // namespace ServiceSettings
