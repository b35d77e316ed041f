#pragma once

#include <QChar>

// The Windows-1252 character of one byte, as the framework converts it (the
// five undefined bytes stand for the control characters of the same
// number), without a conversion per call: the answers' readers ask for one
// character at a time.
QChar Windows1252Character(unsigned char byte);
