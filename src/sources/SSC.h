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
// Lets the checker load what GetGuessesForWord needs in the background, once
// a search is on its way (the user has begun to type), rather than at
// start-up or when the first guesses are asked for.
void PrepareGuesses();
qint32 GetNSSpellChecker();
qint32 GetSpellTag();

} // namespace SSC
