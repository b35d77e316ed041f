#include "UL_Synonyms.h"

#include "SearchAccess.h"

namespace {

const UL_HTTPSocket::Service kService{QStringLiteral("urn:Synonyms"),
                                      QStringLiteral("/axis/services/Synonyms"),
                                      {{QStringLiteral("Limit"), QStringLiteral("50")}}};

} // namespace

void UL_Synonyms::Check(const QString &word)
{
    ExecuteCheck(word);
}

void UL_Synonyms::ExecuteCheck(const QString &word)
{
    gSearchWord = word;
    Post(PrepareRequest(kService, word));
}

void UL_Synonyms::PageReceived(const QString &, int, const fw::HeaderList &,
                               const QByteArray &content)
{
    SearchAccess *const search = SearchAccess::Instance();
    if (!search)
        return;
    const bool found = ReadSynonyms(*search, content);
    search->FinishedULSynonymsSearch(false, found, gSearchWord);
}

bool UL_Synonyms::AuthenticationRequired(const fw::HeaderList &, QString &, QString &)
{
    Fail();
    return false;
}

void UL_Synonyms::Error(int)
{
    Fail();
}

void UL_Synonyms::Fail()
{
    CloseIfConnected();
    if (SearchAccess *const search = SearchAccess::Instance())
        search->FinishedULSynonymsSearch(true, false, gSearchWord);
}
