#pragma once

#include <QLocale>
#include <QTranslator>

// Qt's own texts in the user's language, for as long as the object lives:
// the key names in the menus' shortcuts ("Strg+W"), the buttons of message
// boxes and the standard menus of text fields. The language is the one the
// program's own texts follow; English needs no translation.
class QtOwnTexts
{
public:
    explicit QtOwnTexts(const QLocale &locale = QLocale::system());

    // False for English, and where Qt's translations are not installed.
    bool IsInstalled() const { return m_installed; }

private:
    // Takes itself out of the application when destroyed.
    QTranslator m_translator;
    bool m_installed = false;
};
