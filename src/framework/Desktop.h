#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

// Services of the desktop that tests must be able to replace, so that no test
// blocks on a modal box, opens a browser or depends on the wall clock.
namespace fw::Desktop {

class Backend
{
public:
    virtual ~Backend() = default;
    virtual void MsgBox(const QString &text) = 0;
    virtual void Beep() = 0;
    virtual void ShowURL(const QString &url) = 0;
    virtual QString ClipboardText() = 0;
    virtual void SetClipboardText(const QString &text) = 0;
    virtual quint32 Ticks() = 0;
};

// The real services; the default.
std::unique_ptr<Backend> CreateSystemBackend();

// Installs a backend and returns the previous one.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);
Backend &CurrentBackend();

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
bool ShiftKeyDown();

} // namespace fw::Desktop
