#pragma once

#include <QString>

// Where the online word services live and the credential the word-corpus
// service expects. Each value has a built-in default (the public services)
// that a preferences row of kind text can override, so that users and tests
// can point the program elsewhere.
namespace ServiceSettings {

// The preference rows, each holding a text.
inline const QString cWordCorpusURLRow = QStringLiteral("WordCorpusURL");
inline const QString cWordCorpusCredentialRow = QStringLiteral("WordCorpusCredential");
inline const QString cLexicalDatabaseURLRow = QStringLiteral("LexicalDatabaseURL");

inline const QString cDefaultWordCorpusURL = QStringLiteral("http://wortschatz.uni-leipzig.de");
// Base64 of the public "anonymous:anonymous".
inline const QString cDefaultWordCorpusCredential = QStringLiteral("YW5vbnltb3VzOmFub255bW91cw==");
inline const QString cDefaultLexicalDatabaseURL = QStringLiteral("http://wordnetweb.princeton.edu");

// The namespace of the word-corpus service's dataRow elements.
inline const QString cWordCorpusDatatypesURI =
    QStringLiteral("http://datatypes.webservice.wortschatz.uni_leipzig.de");

// Reads the three rows from the open preferences; a missing row, or one
// whose value is unusable, gives the built-in value (an unusable one with a
// line on stderr naming it). Without a preferences database every value is
// the built-in one. Called once at start-up, after the preferences are open.
void Load();

// Scheme, host and port (when one is named), without a trailing slash; the
// services' paths are appended to it.
QString WordCorpusURL();
// The Base64 text that follows "Basic " in the Authorization header.
QString WordCorpusCredential();
QString LexicalDatabaseURL();

} // namespace ServiceSettings
