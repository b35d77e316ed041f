#include "UL_ListClient.h"

#include "RequestTimeOut.h"
#include "SearchAccess.h"
#include "framework/Text.h"
#include "framework/Thread.h"

#include <utility>

UL_ListClient::UL_ListClient(Service service, Values values, Finished finished)
    : m_service(std::move(service))
    , m_values(values)
    , m_finished(finished)
{
    m_socketTimeOut.SetPeriod(RequestTimeOut::kPeriod);
    m_socketTimeOut.SetAction([this] { SocketTimeOut_Action(); });
}

void UL_ListClient::Check(const QString &word)
{
    ExecuteCheck(word);
}

void UL_ListClient::ExecuteCheck(const QString &word)
{
    gSearchWord = word;
    if (m_values == Values::SubjectGroups) {
        if (SearchAccess *const search = SearchAccess::Instance())
            search->WordSachgebiete().clear();
    }
    m_socketTimeOut.SetMode(fw::Timer::ModeSingle);
    Post(PrepareRequest(m_service, word));
}

void UL_ListClient::PageReceived(const QString &, int, const fw::HeaderList &, const QByteArray &content)
{
    m_socketTimeOut.SetMode(fw::Timer::ModeOff);
    SearchAccess *const search = SearchAccess::Instance();
    if (!search)
        return;
    const bool found = ReadAnswer(*search, content);
    (search->*m_finished)(false, found, gSearchWord);
}

void UL_ListClient::Fail()
{
    m_socketTimeOut.SetMode(fw::Timer::ModeOff);
    if (SearchAccess *const search = SearchAccess::Instance())
        (search->*m_finished)(true, false, gSearchWord);
}

void UL_ListClient::SocketTimeOut_Action()
{
    // Closed from outside (a search aborted) or ended meanwhile: nothing is
    // owed to anyone.
    if (!IsConnected())
        return;
    Close();
    if (SearchAccess *const search = SearchAccess::Instance())
        (search->*m_finished)(true, false, QString());
}

bool UL_ListClient::ReadAnswer(SearchAccess &search, const QByteArray &content)
{
    UL_AnswerValues values(ConvertResponseToUTF8(content));
    bool found = false;
    QString value;
    while (values.Next(value)) {
        found = true;
        // An answer to an older search adds nothing.
        if (!fw::Text::Equals(search.SearchWord(), gSearchWord))
            return false;
        Take(search, value);
        fw::Yield();
    }
    return found;
}

void UL_ListClient::Take(SearchAccess &search, QString value) const
{
    switch (m_values) {
    case Values::Synonyms: {
        QStringList &synonyms = search.SynonymWords();
        if (!fw::Text::Contains(synonyms, value) && !fw::Text::Equals(value, gSearchWord)
            && search.CheckWord(value))
            synonyms.append(value);
        break;
    }
    case Values::SubjectGroups: {
        value.replace(QStringLiteral(" / "), QStringLiteral("/"));
        value.replace(QStringLiteral("/"), QStringLiteral(" / "));
        QStringList &groups = search.WordSachgebiete();
        if (!fw::Text::Contains(groups, value))
            groups.append(value);
        break;
    }
    }
}
