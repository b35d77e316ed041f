#pragma once

#include <QString>
#include <functional>

namespace fw {

// The text for a localized key in the user's language, or the English
// default where the program has none. The program carries only English texts.
QString LocalizedText(const QString &key, const QString &englishDefault);

// Tests observe or replace the look-up; an empty function restores it.
using LocalizedTextLookup = std::function<QString(const QString &key, const QString &englishDefault)>;
void SetLocalizedTextLookup(LocalizedTextLookup lookup);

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
