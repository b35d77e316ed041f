#include "LocalizedText.h"

namespace fw {

namespace {

// The program carries only its English texts, so every key answers its
// English default.
class EnglishDefaults : public LocalizedTextLookup
{
public:
    QString Lookup(const QString &, const QString &englishDefault) override
    {
        return englishDefault;
    }
};

} // namespace

LocalizedTextLookup &LocalizedTextLookup::Default()
{
    static EnglishDefaults lookup;
    return lookup;
}

QString LocalizedText(const QString &key, const QString &englishDefault)
{
    return Seam<LocalizedTextLookup>::Get().Lookup(key, englishDefault);
}

} // namespace fw
