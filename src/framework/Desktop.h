#pragma once

#include "Seam.h"

#include <QPoint>
#include <QRect>
#include <QString>

// Services of the desktop that tests must be able to replace, so that no test
// blocks on a modal box, opens a browser or depends on the wall clock. A test
// installs its own backend with fw::Seam<fw::Desktop::Backend>::Override.
namespace fw::Desktop {

class Backend
{
public:
    // The real services.
    static Backend &Default();

    virtual ~Backend() = default;
    virtual void MsgBox(const QString &text) = 0;
    virtual void Beep() = 0;
    virtual void ShowURL(const QString &url) = 0;
    virtual QString ClipboardText() = 0;
    virtual void SetClipboardText(const QString &text) = 0;
    virtual quint32 Ticks() = 0;
};

// Modal message box; returns once it is dismissed.
void MsgBox(const QString &text);
void Beep();
void ShowURL(const QString &url);
QString ClipboardText();
void SetClipboardText(const QString &text);
// Sixtieths of a second since the start of the program.
quint32 Ticks();

// Geometry of screen 0 and its available area (without panels).
QRect ScreenGeometry();
QRect ScreenAvailableGeometry();
QPoint MouseCursorPosition();

} // namespace fw::Desktop
