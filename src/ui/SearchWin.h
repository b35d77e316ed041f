#pragma once

#include "SearchWinControls.h"
#include "framework/Thread.h"
#include "framework/Timer.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;

// The small title-less window at the top right of the screen into which the
// user types. Created hidden; PMC::ShowSearchWin shows it.
class SearchWin : public QWidget, public SearchWinControls
{
    Q_OBJECT
public:
    static SearchWin *Instance();

    QLineEdit *UserInput() const { return m_userInput; }
    QProgressBar *ProgressWheel() const { return m_progressWheel; }
    QLabel *WinTitleFake() const { return m_winTitleFake; }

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

private:
    SearchWin();
    template<typename W> friend W *SingleWindow();

    QLineEdit *m_userInput;
    QProgressBar *m_progressWheel;
    QLabel *m_winTitleFake;

    fw::Timer m_searchTimer;
    fw::Timer m_finishedSoundexSearchTimer;
    fw::Timer m_refreshLaterTimer;
    fw::Timer m_socketTimeOut;
    fw::Thread m_synonymSearchThread;
    fw::Thread m_fragmentSearchThread;
    fw::Thread m_soundexSearchThread;

    fw::Seam<SearchWinControls>::Override m_installed{*this};
};
