#pragma once

#include "search/ResultWinControls.h"

#include <QWidget>

class QMenu;

namespace fw {
class StyledTextField;
} // namespace fw

// The result drawer: a frameless tool window hanging centred below the search
// window, following it and hidden with it, that holds the report field. A
// click on a plain word of the report copies it (Shift appends it), a second
// click within half a second searches it or runs the clickable tail under
// the first, and a contextual click picks the word for the report's menu.
class ResultWin : public QWidget, public ResultWinControls
{
    Q_OBJECT
public:
    static ResultWin *Instance();

    // The click state; a rebuild of the report leaves it alone.
    // Ticks of the last click that left a word or a command behind.
    quint32 gDoubleClick = 0;
    // The parenthesised text under the last click, both parentheses included.
    QString gCommand;
    // The word under the last click: the word of the report's menu.
    QString gLastWord;
    // The word that the last contextual click on a word selected.
    int gLastSelStart = -1;
    int gLastSelLength = 0;

    // The click logic. True when the click is consumed; false lets the
    // contextual menu follow.
    bool ResultField_MouseDown(int x, int y, bool contextual, bool shift);
    bool ResultField_ConstructContextualMenu(QMenu &base, int x, int y);
    bool ResultField_ContextualMenuAction(const QString &itemText);

    // ResultWinControls
    bool IsVisible() const override { return isVisible(); }
    void ShowAsDrawer() override;
    void Hide() override { hide(); }
    int Height() const override { return m_height; }
    void SetHeight(int height) override;
    fw::StyledTextField &ResultField() override { return *m_resultField; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ResultWin();
    template<typename W> friend W *SingleWindow();

    // Steps 3 to 5 of a click that is no double click: the word or the
    // command at the position.
    void clickAt(int position, bool contextual, bool shift);
    void followSearchWin();
    bool handleFieldMouse(QEvent *event);
    void contextualClick(const QPoint &localPos, const QPoint &globalPos, bool shift);

    fw::StyledTextField *m_resultField;
    // The height last set. A hidden window may not take a new height at
    // once on every platform, and the report counts on reading back what
    // it set.
    int m_height = 100;

    fw::Seam<ResultWinControls>::Override m_installed{*this};
};
