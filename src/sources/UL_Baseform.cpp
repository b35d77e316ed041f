#include "UL_Baseform.h"

#include "RequestTimeOut.h"
#include "SearchAccess.h"
#include "core/TT.h"
#include "framework/Text.h"
#include "framework/Thread.h"

#include <QSet>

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

    UL_AnswerValues values(ConvertResponseToUTF8(content));
    // Compared ignoring case, through the case-folded form.
    QSet<QString> keys;
    QString baseform;
    QString code;
    // Pairs of base form and word-class code; a last value without its code
    // is dropped.
    while (values.Next(baseform) && values.Next(code)) {
        const QString label = DefineType(code);
        if (label != QLatin1String("-") && !label.isEmpty()) {
            const QString key = (baseform + label).toCaseFolded();
            if (!keys.contains(key)) {
                search->WordBaseform().append(baseform);
                search->WordType().append(label);
                keys.insert(key);
            }
        }
        fw::Yield();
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
