#pragma once

#include "framework/Seam.h"

#include <QColor>
#include <QRect>
#include <QString>

namespace fw {
class Thread;
class Timer;
} // namespace fw

// What the layers below the windows reach of the search window: its search
// field, its progress wheel, its timers and its search threads. SearchWin
// implements it and installs itself while it exists; a test may install a
// stand-in. No widget type shows through here.
class SearchWinControls
{
public:
    // The search window, or nullptr before it exists.
    static SearchWinControls *Instance() { return fw::Seam<SearchWinControls>::Current(); }

    virtual ~SearchWinControls() = default;

    // The search field UserInput.
    virtual QString UserInputText() const = 0;
    // Setting the text is a change like typing: it restarts the search timer.
    virtual void SetUserInputText(const QString &text) = 0;
    virtual void SetUserInputTextColor(const QColor &color) = 0;
    virtual int UserInputSelStart() const = 0;
    virtual int UserInputSelLength() const = 0;
    virtual void SetUserInputSelection(int start, int length) = 0;
    virtual bool UserInputHasFocus() const = 0;
    virtual void FocusUserInput() = 0;

    virtual void SetProgressWheelVisible(bool visible) = 0;
    virtual bool ProgressWheelVisible() const = 0;

    virtual fw::Thread &SynonymSearchThread() = 0;
    virtual fw::Thread &FragmentSearchThread() = 0;
    virtual fw::Thread &SoundexSearchThread() = 0;

    virtual fw::Timer &SearchTimer() = 0;
    virtual fw::Timer &FinishedSoundexSearchTimer() = 0;
    virtual fw::Timer &RefreshLaterTimer() = 0;
    virtual fw::Timer &SocketTimeOut() = 0;

    // The window's frame on the screen: Left, Top, Width and Height.
    virtual QRect Geometry() const = 0;
    virtual void MoveTo(int left, int top) = 0;
    virtual void Show() = 0;
    // Raises the window and makes it the active one.
    virtual void BringToFront() = 0;
};
