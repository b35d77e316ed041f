#pragma once

#include <QString>

namespace PMDebug {

// Reports a fatal error: a modal box with the error title and the message,
// then a request to quit with the exit status 1. Returns to the caller,
// which goes on with its next step. Once the program is quitting, a message
// that has been shown is not shown again.
void Error(const QString &message);

// The processor class 1 to 6 from sysctl's type and subtype: 1 when a query
// failed, 2 for an unknown processor, 3 to 5 for PowerPC 750, 7400/7450 and
// 970, 6 for x86.
int GetMacCPUType();
// The processor clock in MHz, -1 when it cannot be read.
int GetMacCPUSpeed();

} // namespace PMDebug
