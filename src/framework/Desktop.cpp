#include "Desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

namespace fw::Desktop {

namespace {

QElapsedTimer startedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}

// Started while the program loads, so that the ticks count from its start.
const QElapsedTimer gProgramStart = startedTimer();

std::unique_ptr<Backend> gBackend;

class SystemBackend : public Backend
{
public:
    void MsgBox(const QString &text) override
    {
        // The program ends its lines with a carriage return.
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), shown,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }

    void Beep() override { QApplication::beep(); }

    void ShowURL(const QString &url) override
    {
        QDesktopServices::openUrl(QUrl(url));
    }

    QString ClipboardText() override { return QGuiApplication::clipboard()->text(); }

    void SetClipboardText(const QString &text) override
    {
        QGuiApplication::clipboard()->setText(text);
    }

    quint32 Ticks() override
    {
        // The counter wraps like the 32-bit one it stands for.
        return quint32(gProgramStart.elapsed() * 60 / 1000);
    }
};

QScreen *primaryScreen()
{
    return QGuiApplication::primaryScreen();
}

} // namespace

std::unique_ptr<Backend> CreateSystemBackend()
{
    return std::make_unique<SystemBackend>();
}

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend)
{
    std::swap(gBackend, backend);
    return backend;
}

Backend &CurrentBackend()
{
    if (!gBackend)
        gBackend = CreateSystemBackend();
    return *gBackend;
}

void MsgBox(const QString &text)
{
    CurrentBackend().MsgBox(text);
}

void Beep()
{
    CurrentBackend().Beep();
}

void ShowURL(const QString &url)
{
    CurrentBackend().ShowURL(url);
}

QString ClipboardText()
{
    return CurrentBackend().ClipboardText();
}

void SetClipboardText(const QString &text)
{
    CurrentBackend().SetClipboardText(text);
}

quint32 Ticks()
{
    return CurrentBackend().Ticks();
}

QRect ScreenGeometry()
{
    const QScreen *screen = primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect ScreenAvailableGeometry()
{
    const QScreen *screen = primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint MouseCursorPosition()
{
    return QCursor::pos();
}

bool ShiftKeyDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace fw::Desktop
