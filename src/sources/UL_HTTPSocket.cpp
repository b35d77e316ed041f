#include "UL_HTTPSocket.h"

UL_HTTPSocket::UL_HTTPSocket() = default;
