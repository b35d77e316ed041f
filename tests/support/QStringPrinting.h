#pragma once

#include <QString>
#include <ostream>

// Texts in failure messages as text, not as lists of code units, with line
// ends shown as "\r".
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << QString(text).replace(u'\r', QStringLiteral("\\r")).toStdString() << '"';
}
