#pragma once

#include <QString>

namespace DIC {

// The phonetic code stored in the column wSoundex: 0 (no code) or a number
// of up to three digits. Pure; needs neither the application nor a database.
qint32 GetSoundex(const QString &word);
// The phonetic key: a letter followed by three characters (or "00"), or the
// empty text. GetSoundex always passes the code length 4 and true.
QString GetSoundexAUX(const QString &word, int codeLength, bool mode);

} // namespace DIC
