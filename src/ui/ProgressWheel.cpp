#include "ProgressWheel.h"

#include <QPainter>
#include <QTimerEvent>
#include <QtMath>

namespace {

constexpr int kStepMilliseconds = 80;

} // namespace

ProgressWheel::ProgressWheel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal side = qMin(width(), height());
    const qreal outer = side / 2.0 - 0.5;
    const qreal inner = outer * 0.45;
    const qreal thickness = qMax(1.5, side / 9.0);
    QColor colour = palette().color(foregroundRole());

    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at m_step is the head; those behind it fade out.
        const int behind = (m_step - i + kSpokes) % kSpokes;
        colour.setAlphaF(1.0 - 0.8 * behind / (kSpokes - 1));
        QPen pen(colour, thickness, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const qreal angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        painter.drawLine(QPointF(inner * qCos(angle), inner * qSin(angle)),
                         QPointF(outer * qCos(angle), outer * qSin(angle)));
    }
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start(kStepMilliseconds, this);
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void ProgressWheel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_step = (m_step + 1) % kSpokes;
    update();
}
