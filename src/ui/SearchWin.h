#pragma once

#include "core/SearchWinControls.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "sources/RequestTimeOut.h"

#include <QPoint>
#include <QWidget>

class ProgressWheel;
class QKeyEvent;
class QLineEdit;
class QMenu;
class TitleStrip;

// The small title-less window at the top right of the screen into which the
// user types. Created hidden; PMC::ShowSearchWin shows it.
class SearchWin : public QWidget, public SearchWinControls
{
    Q_OBJECT
public:
    static SearchWin *Instance();

    QLineEdit *UserInput() const { return m_userInput; }
    ::ProgressWheel *ProgressWheel() const { return m_progressWheel; }
    TitleStrip *WinTitleFake() const { return m_winTitleFake; }

    // The timers' periods in milliseconds: the wait from the last change of
    // the text to the search, the wait before a search retries while the
    // last one still runs, the hand-over to the end of the phonetic search,
    // the wait before a report deferred by a rebuild under way, and the
    // time-out of the online requests.
    static constexpr int kSearchDelay = 750;
    static constexpr int kRetryDelay = 200;
    static constexpr int kFinishedSoundexDelay = 100;
    static constexpr int kRefreshLaterDelay = 300;
    static constexpr int kSocketTimeOut = RequestTimeOut::kPeriod;

    // What a change of the text and a run of the search timer do to the
    // search timer, on this window's or on a stand-in's: a change starts the
    // wait afresh; a run aborts what still runs and retries shortly, or else
    // searches.
    static void StartSearchWait(fw::Timer &searchTimer);
    static void SearchOrRetry(fw::Timer &searchTimer);
    // The key as the field's key filter sees it: its text, or for a key
    // without one its character code (backspace 8, the arrows 28 to 31,
    // delete 127, ...). Empty for keys that type nothing by themselves:
    // modifiers, dead keys and combinations with Ctrl, Alt or Meta, which
    // belong to the menus' shortcuts.
    static QString KeyOf(const QKeyEvent &event);

    // Event handlers, public so that tests can raise them.
    void UserInput_TextChange();
    // True when the key is refused; a refused key beeps.
    bool UserInput_KeyDown(const QString &key);
    bool UserInput_ConstructContextualMenu(QMenu &base, int x, int y);
    bool UserInput_ContextualMenuAction(const QString &itemText);
    void SearchTimer_Action();
    void RefreshLaterTimer_Action();
    void SocketTimeOut_Action();
    void FinishedSoundexSearchTimer_Action();
    // The title picture of the edition, once the edition is known, and the
    // windows' icon of the edition after the next paint.
    void Open();

    // SearchWinControls
    QString UserInputText() const override;
    void SetUserInputText(const QString &text) override;
    void SetUserInputTextColor(const QColor &color) override;
    int UserInputSelStart() const override;
    int UserInputSelLength() const override;
    void SetUserInputSelection(int start, int length) override;
    bool UserInputHasFocus() const override;
    void FocusUserInput() override;
    void SetProgressWheelVisible(bool visible) override;
    bool ProgressWheelVisible() const override;
    fw::Thread &SynonymSearchThread() override { return m_synonymSearchThread; }
    fw::Thread &FragmentSearchThread() override { return m_fragmentSearchThread; }
    fw::Thread &SoundexSearchThread() override { return m_soundexSearchThread; }
    fw::Timer &SearchTimer() override { return m_searchTimer; }
    fw::Timer &FinishedSoundexSearchTimer() override { return m_finishedSoundexSearchTimer; }
    fw::Timer &RefreshLaterTimer() override { return m_refreshLaterTimer; }
    fw::Timer &SocketTimeOut() override { return m_socketTimeOut; }
    QRect Geometry() const override { return frameGeometry(); }
    void MoveTo(int left, int top) override { move(left, top); }
    void Show() override { show(); }
    void BringToFront() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SearchWin();
    template<typename W> friend W *SingleWindow();

    void showUserInputMenu(const QPoint &localPos, const QPoint &globalPos);

    QLineEdit *m_userInput;
    ::ProgressWheel *m_progressWheel;
    TitleStrip *m_winTitleFake;

    fw::Timer m_searchTimer;
    fw::Timer m_finishedSoundexSearchTimer;
    fw::Timer m_refreshLaterTimer;
    fw::Timer m_socketTimeOut;
    fw::Thread m_synonymSearchThread;
    fw::Thread m_fragmentSearchThread;
    fw::Thread m_soundexSearchThread;

    bool m_opened = false;
    bool m_iconAfterPaint = false;
    // Where the title strip was grabbed, while the window follows the mouse
    // by itself.
    bool m_dragging = false;
    QPoint m_dragOffset;

    fw::Seam<SearchWinControls>::Override m_installed{*this};
};
