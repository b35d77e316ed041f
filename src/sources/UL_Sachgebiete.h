#pragma once

#include "UL_HTTPSocket.h"

// The subject groups of a word. The service and its path are singular.
class UL_Sachgebiete : public UL_HTTPSocket
{
public:
    UL_Sachgebiete() = default;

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
