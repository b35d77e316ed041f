#pragma once

#include "UL_HTTPSocket.h"

// The thesaurus entries of a word, added to the synonym list.
class UL_Thesaurus : public UL_HTTPSocket
{
public:
    UL_Thesaurus() = default;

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
