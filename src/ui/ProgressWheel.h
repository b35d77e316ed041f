#pragma once

#include <QBasicTimer>
#include <QWidget>

// A small spinning busy indicator: twelve spokes in the palette's text
// colour, the brightest one going round. It animates only while visible.
class ProgressWheel : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }
    bool IsSpinning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    static constexpr int kSpokes = 12;

    QBasicTimer m_timer;
    int m_step = 0;
};
