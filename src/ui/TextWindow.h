#pragma once

#include "framework/StyledText.h"
#include "framework/Thread.h"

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
    // Puts the report into the field and drops its first two lines, with
    // `between` between the steps of the building.
    void takeReport(const fw::BetweenSteps &between);
    void placeControls();
    void followField();

    QMenuBar *m_menuBar;
    fw::StyledTextField *m_textField;
    QScrollBar *m_scroller;
    // Eighths of a degree of wheel turn not yet worth a line.
    int m_wheelRemainder = 0;
    // Set while the field scrolls because the scroll bar moved.
    bool m_scrollingField = false;
    // The user took the scroll bar to the end of an estimated range.
    bool m_followTheEnd = false;
    // Set while the report is put into the field.
    bool m_takingReport = false;
    // The report as it stood when the window opened, until it is copied.
    fw::StyledText m_report;
    // Copies a long report a piece at a time. Declared last, so that it is
    // killed before the members its run uses go.
    fw::Thread m_copying;
};
