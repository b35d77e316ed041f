#pragma once

#include "Seam.h"

#include <QString>

namespace fw {

// The text for a localized key in the user's language, or the English
// default where the program has none. The program carries only the English
// texts; the others come from its translation file.
QString LocalizedText(const QString &key, const QString &englishDefault);

// Where LocalizedText finds its texts. Tests observe or replace it with
// fw::Seam<fw::LocalizedTextLookup>::Override.
class LocalizedTextLookup
{
public:
    // The program's own look-up.
    static LocalizedTextLookup &Default();

    virtual ~LocalizedTextLookup() = default;
    virtual QString Lookup(const QString &key, const QString &englishDefault) = 0;
};

// A localized constant: asks the look-up once per run and keeps the answer.
class LocalizedConstant
{
public:
    constexpr LocalizedConstant(const char *key, const char *englishDefault)
        : m_key(key), m_default(englishDefault) {}

    const QString &operator()() const
    {
        if (!m_asked) {
            m_asked = true; // before asking, so the look-up happens at most once
            m_text = LocalizedText(QString::fromUtf8(m_key), QString::fromUtf8(m_default));
        }
        return m_text;
    }

private:
    const char *m_key;
    const char *m_default;
    mutable bool m_asked = false;
    mutable QString m_text;
};

} // namespace fw
