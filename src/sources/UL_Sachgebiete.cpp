#include "UL_Sachgebiete.h"

#include "SearchAccess.h"

namespace {

const UL_HTTPSocket::Service kService{QStringLiteral("urn:Sachgebiet"),
                                      QStringLiteral("/axis/services/Sachgebiet"), {}};

} // namespace

void UL_Sachgebiete::Check(const QString &word)
{
    ExecuteCheck(word);
}

void UL_Sachgebiete::ExecuteCheck(const QString &word)
{
    gSearchWord = word;
    if (SearchAccess *const search = SearchAccess::Instance())
        search->WordSachgebiete().clear();
    Post(PrepareRequest(kService, word));
}

void UL_Sachgebiete::PageReceived(const QString &, int, const fw::HeaderList &,
                                  const QByteArray &content)
{
    SearchAccess *const search = SearchAccess::Instance();
    if (!search)
        return;
    const bool found = ReadSubjectGroups(*search, content);
    search->FinishedULSachgebieteSearch(false, found, gSearchWord);
}

bool UL_Sachgebiete::AuthenticationRequired(const fw::HeaderList &, QString &, QString &)
{
    Fail();
    return false;
}

void UL_Sachgebiete::Error(int)
{
    Fail();
}

void UL_Sachgebiete::Fail()
{
    CloseIfConnected();
    if (SearchAccess *const search = SearchAccess::Instance())
        search->FinishedULSachgebieteSearch(true, false, gSearchWord);
}
