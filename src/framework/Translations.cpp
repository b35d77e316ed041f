#include "Translations.h"

#include "Files.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace fw {

namespace {

void addSection(QHash<QString, QString> &texts, const QJsonObject &section)
{
    for (auto it = section.begin(); it != section.end(); ++it) {
        // The more specific section was added first and wins.
        if (it.value().isString() && !texts.contains(it.key()))
            texts.insert(it.key(), it.value().toString());
    }
}

// The program's translation file, looked for beside the application and then
// in its resource folder.
FolderItem userTranslationFile()
{
    const QString name = QStringLiteral("Translations.json");
    const FolderItem beside = FolderItem::ApplicationFolder().Child(name);
    return beside.Exists() ? beside : FolderItem::ResourceFolder().Child(name);
}

} // namespace

Translations Translations::Read(const QString &path, const QLocale &locale)
{
    Translations translations;
    const std::optional<QByteArray> content = FolderItem(path).ReadRegularFile();
    if (!content)
        return translations;
    const QJsonObject sections = QJsonDocument::fromJson(*content).object();

    const QString name = locale.name(); // "de_AT"; "C" for the C locale
    addSection(translations.m_texts, sections.value(name).toObject());
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    if (language != name)
        addSection(translations.m_texts, sections.value(language).toObject());
    return translations;
}

QString Translations::Text(const QString &key, const QString &englishDefault) const
{
    return m_texts.value(key, englishDefault);
}

const Translations &UserTranslations()
{
    static const Translations translations =
        Translations::Read(userTranslationFile().Path(), QLocale::system());
    return translations;
}

} // namespace fw
