#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The system spell checker, reached through the Objective-C runtime.
namespace SSC {

// The spell document tag handed out for this run; every check passes it.
inline qint32 gSpellTag = 0;

void Initialize();
bool SetLanguage(const QString &language);
bool CheckString(const QString &word, const QString &language);
QStringList GetGuessesForWord(const QString &word);
qint32 GetNSSpellChecker();
qint32 GetSpellTag();

} // namespace SSC
