#include "Desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>

namespace fw::Desktop {

namespace {

// A message box centred on the usable area of its screen. Centred over the
// small search window, as Qt places it, it would hide the word the user
// typed; below that window it would hide the report.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        // The box takes its size from its text here, before it appears; a
        // box shown again by the window system stays where the user put it.
        QMessageBox::showEvent(event);
        const QScreen *const area = screen();
        if (area && !event->spontaneous())
            move(area->availableGeometry().center() - rect().center());
    }
};

class SystemBackend : public Backend
{
public:
    SystemBackend() { m_started.start(); }

    void MsgBox(const QString &text) override
    {
        // The program ends its lines with a carriage return.
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        CentredMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), shown,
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
        return quint32(m_started.elapsed() * 60 / 1000);
    }

private:
    QElapsedTimer m_started;
};

QScreen *primaryScreen()
{
    return QGuiApplication::primaryScreen();
}

} // namespace

// Made on first use; the application object asks for it at its start, so
// that the ticks count from the start of the program.
Backend &Backend::Default()
{
    static SystemBackend system;
    return system;
}

namespace {

Backend &current()
{
    return Seam<Backend>::Get();
}

} // namespace

void MsgBox(const QString &text)
{
    current().MsgBox(text);
}

void Beep()
{
    current().Beep();
}

void ShowURL(const QString &url)
{
    current().ShowURL(url);
}

QString ClipboardText()
{
    return current().ClipboardText();
}

void SetClipboardText(const QString &text)
{
    current().SetClipboardText(text);
}

quint32 Ticks()
{
    return current().Ticks();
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

} // namespace fw::Desktop
