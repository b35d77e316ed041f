#include "LocalizedText.h"

#include "Translations.h"

namespace fw {

namespace {

// Texts in other languages come from the program's translation file; a key
// it lacks answers the English default the program carries.
class UserLanguageTexts : public LocalizedTextLookup
{
public:
    QString Lookup(const QString &key, const QString &englishDefault) override
    {
        return UserTranslations().Text(key, englishDefault);
    }
};

} // namespace

LocalizedTextLookup &LocalizedTextLookup::Default()
{
    static UserLanguageTexts lookup;
    return lookup;
}

QString LocalizedText(const QString &key, const QString &englishDefault)
{
    return Seam<LocalizedTextLookup>::Get().Lookup(key, englishDefault);
}

} // namespace fw
