#include "QtOwnTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtOwnTexts::QtOwnTexts(const QLocale &locale)
{
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return;
    // "qtbase_de_AT" falls back to "qtbase_de" by itself.
    if (m_translator.load(QStringLiteral("qtbase_") + locale.name(),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}
