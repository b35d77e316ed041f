#pragma once

#include <QString>
#include <QtGlobal>

namespace CoreFoundation {

// Releases ref unless it is 0.
void Release(qint32 ref);

// Raises CFTypeRefException(className, methodName, functionName) when ref is 0.
void CheckCFTypeRef(qint32 ref, const QString &className, const QString &methodName,
                    const QString &functionName);

} // namespace CoreFoundation
