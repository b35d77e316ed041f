#pragma once

#include <QChar>
#include <array>

// The Windows-1252 character of each byte, as the framework converts it (the
// five undefined bytes stand for the control characters of the same
// number), for readers that go byte by byte or character by character
// through answers of megabytes.
const std::array<QChar, 256> &Windows1252Characters();
