#pragma once

#include <QPixmap>
#include <QWidget>

// The picture that stands in for the search window's title bar. It takes no
// input of its own: presses go through to the window, which moves itself
// or shows its menu.
class TitleStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TitleStrip(QWidget *parent = nullptr);

    void SetBackdrop(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_backdrop;
};
