#include "sources/ServiceSettings.h"
#include "support/RecordingDesktop.h"
#include "TemporaryPreferences.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Settings
{
    QString wordCorpusURL;
    QString credential;
    QString lexicalDatabaseURL;
};

Settings Current()
{
    return {ServiceSettings::WordCorpusURL(), ServiceSettings::WordCorpusCredential(),
            ServiceSettings::LexicalDatabaseURL()};
}

const Settings kBuiltIn = {"http://wortschatz.uni-leipzig.de", "YW5vbnltb3VzOmFub255bW91cw==",
                           "http://wordnetweb.princeton.edu"};

} // namespace

TEST(ServiceSettings, RowsOverrideTheBuiltInValuesOnlyWhenUsable)
{
    struct Case
    {
        const char *name;
        std::function<void(TemporaryPreferences &)> rows;
        Settings expected;
        QStringList rowsNamedOnStderr;
    };
    const QList<Case> cases = {
        {"no rows", {}, kBuiltIn, {}},
        {"every row usable, a port named, a trailing slash dropped",
         [](TemporaryPreferences &p) {
             p.Store("WordCorpusURL", QStringLiteral("http://127.0.0.1:8089"));
             p.Store("WordCorpusCredential", QStringLiteral("dXNlcjpzZWNyZXQ="));
             p.Store("LexicalDatabaseURL", QStringLiteral("http://lexicon.example/"));
         },
         {"http://127.0.0.1:8089", "dXNlcjpzZWNyZXQ=", "http://lexicon.example"},
         {}},
        {"other schemes and plain words are ignored",
         [](TemporaryPreferences &p) {
             p.Store("WordCorpusURL", QStringLiteral("https://wortschatz.example"));
             p.Store("LexicalDatabaseURL", QStringLiteral("wordnet"));
         },
         kBuiltIn,
         {"WordCorpusURL", "LexicalDatabaseURL"}},
        {"a URL without a host, with a query or with a user is ignored",
         [](TemporaryPreferences &p) {
             p.Store("WordCorpusURL", QStringLiteral("http://"));
             p.Store("LexicalDatabaseURL", QStringLiteral("http://user:pw@lexicon.example"));
         },
         kBuiltIn,
         {"WordCorpusURL", "LexicalDatabaseURL"}},
        {"a credential that is not Base64 is ignored",
         [](TemporaryPreferences &p) { p.Store("WordCorpusCredential", QStringLiteral("user:secret")); },
         kBuiltIn,
         {"WordCorpusCredential"}},
        {"a Base64 text of broken length is ignored",
         [](TemporaryPreferences &p) { p.Store("WordCorpusCredential", QStringLiteral("dXNlcjp")); },
         kBuiltIn,
         {"WordCorpusCredential"}},
        {"a row of another kind than text is ignored",
         [](TemporaryPreferences &p) { p.Store("WordCorpusURL", true); },
         kBuiltIn,
         {"WordCorpusURL"}},
        {"an empty text is ignored",
         [](TemporaryPreferences &p) { p.Store("LexicalDatabaseURL", QString("")); },
         kBuiltIn,
         {"LexicalDatabaseURL"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TemporaryPreferences preferences;
            if (c.rows)
                c.rows(preferences);
            testing::internal::CaptureStderr();
            ServiceSettings::Load();
            const QString stderrText = QString::fromStdString(testing::internal::GetCapturedStderr());

            const Settings got = Current();
            EXPECT_EQ(got.wordCorpusURL, c.expected.wordCorpusURL);
            EXPECT_EQ(got.credential, c.expected.credential);
            EXPECT_EQ(got.lexicalDatabaseURL, c.expected.lexicalDatabaseURL);
            const QStringList lines = stderrText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            EXPECT_EQ(lines.size(), c.rowsNamedOnStderr.size()) << stderrText.toStdString();
            for (const QString &row : c.rowsNamedOnStderr)
                EXPECT_TRUE(stderrText.contains(row)) << row.toStdString();
            EXPECT_TRUE(Recorder().messages.isEmpty());
        }
        // Without a preferences database, the built-in values come back.
        ServiceSettings::Load();
        EXPECT_EQ(Current().wordCorpusURL, kBuiltIn.wordCorpusURL);
    }
}

// The notes go through the sources' logging category: a user's logging
// rules name it to silence them.
TEST(ServiceSettings, NotesOnUnusableRowsFollowTheLoggingRules)
{
    const auto notesWith = [](const QString &rules) {
        QLoggingCategory::setFilterRules(rules);
        TemporaryPreferences preferences;
        preferences.Store("WordCorpusURL", QString("ftp://example.org"));
        testing::internal::CaptureStderr();
        ServiceSettings::Load();
        const QString notes = QString::fromStdString(testing::internal::GetCapturedStderr());
        QLoggingCategory::setFilterRules(QString());
        return notes;
    };
    // One prefix, the category's: the note does not name the program again.
    EXPECT_EQ(notesWith(QString()).trimmed(),
              QStringLiteral("vocabularista.sources: the preference WordCorpusURL is not an http:// URL; "
                             "using http://wortschatz.uni-leipzig.de"));
    EXPECT_EQ(notesWith(QStringLiteral("vocabularista.sources.warning=false")), QString());
    ServiceSettings::Load();
}
