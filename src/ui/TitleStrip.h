#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

// The picture that stands in for the search window's title bar. It takes no
// input of its own: presses go through to the window, which moves itself
// or shows its menu.
class TitleStrip : public QWidget
{
    Q_OBJECT
public:
    // Makes the picture (it is rendered from its file); a null picture
    // leaves the strip's own plain title.
    using Picture = std::function<QPixmap()>;

    explicit TitleStrip(QWidget *parent = nullptr);

    // The picture is made when the strip is first painted with it, so that
    // one replaced before that is never made.
    void SetBackdrop(Picture picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Picture m_picture; // not made yet
    QPixmap m_backdrop;
};
