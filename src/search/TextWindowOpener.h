#pragma once

#include "framework/Seam.h"

// Opens a new text window with a copy of the report; the window list owns
// it. The windows install the real opener at start-up; a test may install a
// recorder.
class TextWindowOpener
{
public:
    // The installed opener, or nullptr when there is none.
    static TextWindowOpener *Instance() { return fw::Seam<TextWindowOpener>::Current(); }

    virtual ~TextWindowOpener() = default;

    virtual void OpenNewTextWindow() = 0;
};
