#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

namespace fw {

// The texts of localized keys in one language, from the program's
// translation file: a JSON object whose members are locale names ("de",
// "en_GB"), each an object of key -> text.
class Translations
{
public:
    Translations() = default;

    // The texts the file holds for the locale: those of its language and
    // territory ("de_AT") before those of its language alone ("de"). A file
    // that is missing or unreadable holds none.
    static Translations Read(const QString &path, const QLocale &locale);

    // The text for the key, or the default when there is none.
    QString Text(const QString &key, const QString &englishDefault) const;
    bool IsEmpty() const { return m_texts.isEmpty(); }

private:
    QHash<QString, QString> m_texts;
};

// The translations for the user's locale (QLocale::system(), which follows
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG), read on first use.
const Translations &UserTranslations();

} // namespace fw
