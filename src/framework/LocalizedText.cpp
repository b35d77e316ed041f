#include "LocalizedText.h"

namespace fw {

namespace {

// The program carries only its English texts, so every key answers its
// English default.
QString englishDefault(const QString &, const QString &englishDefault)
{
    return englishDefault;
}

LocalizedTextLookup &currentLookup()
{
    static LocalizedTextLookup lookup = englishDefault;
    return lookup;
}

} // namespace

QString LocalizedText(const QString &key, const QString &englishDefault)
{
    return currentLookup()(key, englishDefault);
}

void SetLocalizedTextLookup(LocalizedTextLookup lookup)
{
    currentLookup() = lookup ? std::move(lookup) : LocalizedTextLookup(englishDefault);
}

} // namespace fw
