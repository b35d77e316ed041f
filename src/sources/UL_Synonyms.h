#pragma once

#include "UL_HTTPSocket.h"

// The synonyms of a word, added to the synonym list.
class UL_Synonyms : public UL_HTTPSocket
{
public:
    UL_Synonyms() = default;

    void Check(const QString &word);
    void ExecuteCheck(const QString &word);

protected:
    void PageReceived(const QString &url, int httpStatus, const fw::HeaderList &headers,
                      const QByteArray &content) override;
    bool AuthenticationRequired(const fw::HeaderList &headers, QString &name,
                                QString &password) override;
    void Error(int code) override;

private:
    void Fail();
};
