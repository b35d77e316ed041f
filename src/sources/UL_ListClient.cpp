#include "UL_ListClient.h"

#include "RequestTimeOut.h"
#include "AnswerReading.h"
#include "SearchAccess.h"
#include "ValueLimits.h"
#include "framework/Text.h"
#include "framework/UniqueTextList.h"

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
    ++m_requests;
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
    const Reading reading = ReadAnswer(*search, content);
    // The newer request reports for itself.
    if (reading == Reading::Abandoned)
        return;
    (search->*m_finished)(false, reading == Reading::Found, gSearchWord);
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

UL_ListClient::Reading UL_ListClient::ReadAnswer(SearchAccess &search, const QByteArray &content)
{
    AnswerReading reading(m_requests);
    UL_AnswerValues values(ConvertResponseToUTF8(content));
    // The conversion lets events through too.
    if (reading.Abandoned())
        return Reading::Abandoned;
    // Synonyms also come from the local search and from the thesaurus, so
    // the list may hold words already; they count as taken too.
    fw::UniqueTextList taken(m_values == Values::Synonyms ? search.SynonymWords() : search.WordSachgebiete());
    bool found = false;
    QString value;
    while (values.Next(value)) {
        found = true;
        // An answer to an older search adds nothing.
        if (!fw::Text::Equals(search.SearchWord(), gSearchWord))
            return Reading::NothingFound;
        Take(search, taken, value);
        if (!reading.Step())
            return Reading::Abandoned;
    }
    return found ? Reading::Found : Reading::NothingFound;
}

void UL_ListClient::Take(SearchAccess &search, fw::UniqueTextList &taken, QString value) const
{
    // No word or subject group is that long: such a value is dropped, since
    // a cut one would be another word. Nor is any of them blank.
    const auto plausible = [](const QString &text) {
        return text.size() <= ValueLimits::kMaxWordLength && !UL_AnswerValues::IsBlank(text);
    };
    switch (m_values) {
    case Values::Synonyms:
        // The filter before the list: the test whether the value is listed
        // already and its append are then one look-up.
        if (plausible(value) && !fw::Text::Equals(value, gSearchWord) && search.CheckWord(value))
            taken.Append(value);
        break;
    case Values::SubjectGroups:
        value.replace(QStringLiteral(" / "), QStringLiteral("/"));
        value.replace(QStringLiteral("/"), QStringLiteral(" / "));
        if (plausible(value))
            taken.Append(value);
        break;
    }
}
