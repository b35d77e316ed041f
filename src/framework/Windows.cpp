#include "Windows.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace fw::Windows {

namespace {

// Keeps the windows in the order they last came to the front: a window that
// is shown or activated moves to the head of the list.
class ActivationOrder : public QObject
{
public:
    explicit ActivationOrder(QObject *parent) : QObject(parent) {}

    QList<QWidget *> VisibleWindows()
    {
        dropDestroyed();
        QList<QWidget *> windows;
        for (QWidget *window : std::as_const(m_order)) {
            if (counts(window))
                windows.append(window);
        }
        // Windows that never came to the front (none of their events got
        // through yet) follow the others.
        const QList<QWidget *> topLevels = QApplication::topLevelWidgets();
        for (QWidget *window : topLevels) {
            if (counts(window) && !windows.contains(window))
                windows.append(window);
        }
        return windows;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate || type == QEvent::Show) {
            if (watched->isWidgetType()) {
                QWidget *const widget = static_cast<QWidget *>(watched);
                if (widget->isWindow())
                    moveToFront(widget);
            }
        }
        return false;
    }

private:
    static bool counts(const QWidget *window)
    {
        if (!window->isWindow() || !window->isVisible())
            return false;
        const Qt::WindowType type = window->windowType();
        return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
    }

    void moveToFront(QWidget *window)
    {
        dropDestroyed();
        m_order.removeIf([window](const QPointer<QWidget> &entry) { return entry == window; });
        m_order.prepend(window);
    }

    void dropDestroyed()
    {
        m_order.removeIf([](const QPointer<QWidget> &entry) { return entry.isNull(); });
    }

    QList<QPointer<QWidget>> m_order;
};

// Owned by the application; gone with it.
QPointer<ActivationOrder> &tracker()
{
    static QPointer<ActivationOrder> order;
    return order;
}

ActivationOrder *order()
{
    TrackActivation();
    return tracker();
}

} // namespace

void TrackActivation()
{
    QCoreApplication *const app = QCoreApplication::instance();
    if (tracker() || !app)
        return;
    tracker() = new ActivationOrder(app);
    app->installEventFilter(tracker());
}

int WindowCount()
{
    ActivationOrder *const tracker = order();
    return tracker ? int(tracker->VisibleWindows().size()) : 0;
}

QWidget *Window(int index)
{
    ActivationOrder *const tracker = order();
    if (!tracker)
        return nullptr;
    const QList<QWidget *> windows = tracker->VisibleWindows();
    return index >= 0 && index < windows.size() ? windows.at(index) : nullptr;
}

} // namespace fw::Windows
