#include "TitleStrip.h"

#include <QLinearGradient>
#include <QPainter>

#include <utility>

TitleStrip::TitleStrip(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TitleStrip::SetBackdrop(Picture picture)
{
    m_picture = std::move(picture);
    m_backdrop = QPixmap();
    update();
}

void TitleStrip::paintEvent(QPaintEvent *)
{
    if (m_picture)
        m_backdrop = std::exchange(m_picture, nullptr)();
    QPainter painter(this);
    if (!m_backdrop.isNull()) {
        painter.drawPixmap(rect(), m_backdrop);
        return;
    }
    // Without its picture the strip still reads as a title bar.
    // The strip is disabled by design, yet drawn in the active colours.
    const QPalette palette = this->palette();
    const QColor button = palette.color(QPalette::Active, QPalette::Button);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, button.lighter(106));
    shade.setColorAt(1, button.darker(108));
    painter.fillRect(rect(), shade);
    QFont font = this->font();
    font.setPixelSize(qMax(8, height() - 5));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Active, QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, window()->windowTitle());
}
