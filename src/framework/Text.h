#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Text operations with the framework's defaults: comparisons ignore case
// (Unicode case folding), positions are 1-based characters.
namespace fw::Text {

bool Equals(const QString &a, const QString &b);
// 1-based position of `needle` in `haystack` at or after `start`, 0 when absent.
int InStr(const QString &haystack, const QString &needle);
int InStr(int start, const QString &haystack, const QString &needle);
// Case-insensitive membership test of a list.
bool Contains(const QStringList &list, const QString &text);

// Sorting in the platform's text order for the edition's language
// ("de" or "en"); set once at start-up.
void SetCollationLanguage(const QString &language);
int Compare(const QString &a, const QString &b);
void Sort(QStringList &list);

QByteArray ToWindows1252(const QString &text);
// Bytes that Windows-1252 leaves undefined stand for the control characters
// of the same number.
QString FromWindows1252(QByteArrayView bytes);
QChar FromWindows1252(char byte);

// Percent-encoding of URL components, on bytes.
QByteArray EncodeURLComponent(const QByteArray &bytes);
QByteArray DecodeURLComponent(const QByteArray &bytes);

// The leading number of a text, 0 when it has none ("12ab" is 12).
double Val(const QString &text);

} // namespace fw::Text
