#include "UL_Thesaurus.h"

#include "SearchAccess.h"

namespace {

const UL_HTTPSocket::Service kService{QStringLiteral("urn:Thesaurus"),
                                      QStringLiteral("/axis/services/Thesaurus"),
                                      {{QStringLiteral("Limit"), QStringLiteral("50")}}};

} // namespace

void UL_Thesaurus::Check(const QString &word)
{
    ExecuteCheck(word);
}

void UL_Thesaurus::ExecuteCheck(const QString &word)
{
    gSearchWord = word;
    Post(PrepareRequest(kService, word));
}

void UL_Thesaurus::PageReceived(const QString &, int, const fw::HeaderList &,
                                const QByteArray &content)
{
    SearchAccess *const search = SearchAccess::Instance();
    if (!search)
        return;
    const bool found = ReadSynonyms(*search, content);
    search->FinishedULThesaurusSearch(false, found, gSearchWord);
}

bool UL_Thesaurus::AuthenticationRequired(const fw::HeaderList &, QString &, QString &)
{
    Fail();
    return false;
}

void UL_Thesaurus::Error(int)
{
    Fail();
}

void UL_Thesaurus::Fail()
{
    CloseIfConnected();
    if (SearchAccess *const search = SearchAccess::Instance())
        search->FinishedULThesaurusSearch(true, false, gSearchWord);
}
