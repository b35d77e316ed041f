#pragma once

#include <QWidget>

class QMenuBar;
class QScrollBar;

namespace fw {
class StyledTextField;
} // namespace fw

// A detached, editable copy of the report without its first two lines. Its
// own scroll bar and its field move in step, line by line. The text is never
// stored: closing the window discards it.
class TextWindow : public QWidget
{
    Q_OBJECT
public:
    // Built hidden, with the report copied in; the creator shows it and the
    // window deletes itself when closed.
    TextWindow();

    fw::StyledTextField &TextField() const { return *m_textField; }
    QScrollBar &Scroller() const { return *m_scroller; }
    QMenuBar &MenuBar() const { return *m_menuBar; }

    // The Close Window item's handler: closes the window.
    bool MI_Close_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void TextField_TextChange();
    // Wheel deltas in lines, positive downwards; returns false (not consumed).
    bool TextField_MouseWheel(int x, int y, int deltaX, int deltaY);
    void Scroller_ValueChanged();
    void SetCloseButtonMarker(bool modified);
    void RefreshScrollbar();
    void Open();
    void placeControls();
    void followField();

    QMenuBar *m_menuBar;
    fw::StyledTextField *m_textField;
    QScrollBar *m_scroller;
    // Eighths of a degree of wheel turn not yet worth a line.
    int m_wheelRemainder = 0;
    // Set while the field scrolls because the scroll bar moved.
    bool m_scrollingField = false;
};
