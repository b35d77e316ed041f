#include "UL_Baseform.h"

#include "AnswerReading.h"
#include "RequestTimeOut.h"
#include "SearchAccess.h"
#include "ValueLimits.h"
#include "core/TT.h"
#include "framework/Text.h"
#include "framework/UniqueTextList.h"

namespace {

const UL_HTTPSocket::Service kService{QStringLiteral("urn:Baseform"),
                                      QStringLiteral("/axis/services/Baseform"), {}};

} // namespace

void UL_Baseform::Check(const QString &word)
{
    gFirstTry = true;
    ExecuteCheck(word);
}

void UL_Baseform::ExecuteCheck(const QString &word)
{
    ++m_requests;
    gSearchWord = word;
    if (SearchAccess *const search = SearchAccess::Instance()) {
        search->WordBaseform().clear();
        search->WordType().clear();
    }
    const QString url = PrepareRequest(kService, word);
    RequestTimeOut::Start();
    Post(url);
}

QString UL_Baseform::DefineType(const QString &code)
{
    const struct
    {
        const char *code;
        const fw::LocalizedConstant &label;
    } labels[] = {
        {"S", TT::REP_Noun},      {"N", TT::REP_Neuter},     {"A", TT::REP_Adjective},
        {"V", TT::REP_Verb},      {"VN", TT::REP_FirstName}, {"NN", TT::REP_LastName},
    };
    for (const auto &entry : labels) {
        if (fw::Text::Equals(code, QLatin1String(entry.code)))
            return entry.label();
    }
    return code;
}

void UL_Baseform::PageReceived(const QString &, int, const fw::HeaderList &, const QByteArray &content)
{
    RequestTimeOut::Stop();
    SearchAccess *const search = SearchAccess::Instance();
    if (!search)
        return;

    AnswerReading reading(m_requests);
    UL_AnswerValues values(ConvertResponseToUTF8(content));
    // The conversion lets events through too; the newer request reports
    // for itself.
    if (reading.Abandoned())
        return;
    // A base form with the same label is taken once, ignoring case.
    QStringList keys;
    fw::UniqueTextList pairs(keys);
    QString baseform;
    QString code;
    // Pairs of base form and word-class code; a last value without its code
    // is dropped.
    while (values.Next(baseform) && values.Next(code)) {
        const QString label = DefineType(code);
        // No base form or word class is that long: such a pair is dropped,
        // since a cut form would be another word. A blank form is none.
        const bool plausible = baseform.size() <= ValueLimits::kMaxWordLength
            && label.size() <= ValueLimits::kMaxWordLength && !UL_AnswerValues::IsBlank(baseform);
        if (plausible && label != QLatin1String("-") && !label.isEmpty() && pairs.Append(baseform + label)) {
            search->WordBaseform().append(baseform);
            search->WordType().append(label);
        }
        if (!reading.Step())
            return;
    }

    if (!search->WordBaseform().isEmpty()) {
        search->FinishedULBaseformSearch(false, true, gSearchWord, gFirstTry);
    } else if (gFirstTry) {
        gFirstTry = false;
        ExecuteCheck(ChangeCase(gSearchWord));
    } else {
        search->FinishedULBaseformSearch(false, false, gSearchWord, false);
    }
}

void UL_Baseform::Fail()
{
    RequestTimeOut::Stop();
    if (SearchAccess *const search = SearchAccess::Instance())
        search->FinishedULBaseformSearch(true, false, gSearchWord, gFirstTry);
}
