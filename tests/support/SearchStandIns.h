#pragma once

// Stand-ins for the search window and the result drawer, through which the
// search engine runs without real windows: for tests and benchmarks.

#include "framework/StyledTextField.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "search/DrawerHeight.h"
#include "search/PMC.h"
#include "search/ResultWinControls.h"
#include "ui/SearchWin.h"
#include "core/SearchWinControls.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace search_test {

// The search window as the search engine sees it: a text, a colour, a
// selection, a wheel, threads and timers, and a record of what was done to
// the window. Wired to the search engine, its threads and timers are bound as
// the window binds them, and its search timer acts as the window's: abort
// and retry while anything runs, else search. Unwired, they run nothing, for
// tests of what lies below the search engine.
class FakeSearchWin : public SearchWinControls
{
public:
    enum Wiring { WiredToSearch, Unwired };

    explicit FakeSearchWin(Wiring wiring = WiredToSearch)
    {
        socketTimeOut.SetPeriod(SearchWin::kSocketTimeOut);
        if (wiring == Unwired)
            return;
        synonymThread.SetBody(&PMC::SynonymSearchThread_Run);
        fragmentThread.SetBody(&PMC::FragmentSearchThread_Run);
        soundexThread.SetBody(&PMC::SoundexSearchThread_Run);
        searchTimer.SetPeriod(SearchWin::kSearchDelay);
        searchTimer.SetAction([this] { SearchWin::SearchOrRetry(searchTimer); });
        finishedSoundexTimer.SetPeriod(SearchWin::kFinishedSoundexDelay);
        finishedSoundexTimer.SetAction(&PMC::FinishedSoundexSearch);
        refreshLaterTimer.SetPeriod(SearchWin::kRefreshLaterDelay);
        refreshLaterTimer.SetAction(&PMC::RefreshReport);
    }
    ~FakeSearchWin() override
    {
        synonymThread.Kill();
        fragmentThread.Kill();
        soundexThread.Kill();
    }

    QString UserInputText() const override { return text; }
    void SetUserInputText(const QString &newText) override
    {
        text = newText;
        SearchWin::StartSearchWait(searchTimer);
    }
    void SetUserInputTextColor(const QColor &newColor) override
    {
        color = newColor;
        colors.append(newColor);
    }
    int UserInputSelStart() const override { return selStart; }
    int UserInputSelLength() const override { return selLength; }
    void SetUserInputSelection(int start, int length) override
    {
        calls.append(QStringLiteral("select %1 %2").arg(start).arg(length));
        selStart = start;
        selLength = length;
    }
    bool UserInputHasFocus() const override { return focused; }
    void FocusUserInput() override
    {
        calls.append(QStringLiteral("focus"));
        focused = true;
    }
    void SetProgressWheelVisible(bool visible) override
    {
        wheelVisible = visible;
        wheelStates.append(visible);
    }
    bool ProgressWheelVisible() const override { return wheelVisible; }
    fw::Thread &SynonymSearchThread() override { return synonymThread; }
    fw::Thread &FragmentSearchThread() override { return fragmentThread; }
    fw::Thread &SoundexSearchThread() override { return soundexThread; }
    fw::Timer &SearchTimer() override { return searchTimer; }
    fw::Timer &FinishedSoundexSearchTimer() override { return finishedSoundexTimer; }
    fw::Timer &RefreshLaterTimer() override { return refreshLaterTimer; }
    fw::Timer &SocketTimeOut() override { return socketTimeOut; }
    QRect Geometry() const override { return geometry; }
    void MoveTo(int left, int top) override { geometry.moveTo(left, top); }
    void Show() override {}
    void BringToFront() override { calls.append(QStringLiteral("front")); }

    QString text;
    QColor color{200, 0, 0};
    QList<QColor> colors; // every colour set, in order
    int selStart = 0;
    int selLength = 0;
    bool focused = false;
    bool wheelVisible = false;
    QList<bool> wheelStates; // every showing and hiding of the wheel, in order
    QRect geometry{500, 24, 300, 46};
    QStringList calls; // selections, focus and bringing to the front, in order

    fw::Thread synonymThread;
    fw::Thread fragmentThread;
    fw::Thread soundexThread;
    fw::Timer searchTimer;
    fw::Timer finishedSoundexTimer;
    fw::Timer refreshLaterTimer;
    fw::Timer socketTimeOut;

private:
    fw::Seam<SearchWinControls>::Override m_installed{*this};
};

// The result drawer with a report field laid out as the real drawer's; it
// records every height it is given and keeps to its minimum and maximum
// height, as a window does.
class FakeDrawer : public ResultWinControls
{
public:
    FakeDrawer()
    {
        field.setReadOnly(true);
        field.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        field.setGeometry(0, 0, 270, 100);
        field.SetTextSize(11);
    }

    bool IsVisible() const override { return visible; }
    void ShowAsDrawer() override
    {
        visible = true;
        ++shows;
        if (onShow)
            onShow();
    }
    void Hide() override { visible = false; }
    int Height() const override { return height; }
    void SetHeight(int newHeight) override
    {
        height = std::clamp(newHeight, PMC::detail::kDrawerMinimumHeight, maximum);
        heights.push_back(height);
        if (onSetHeight)
            onSetHeight();
    }
    fw::StyledTextField &ResultField() override { return field; }

    fw::StyledTextField field;
    bool visible = false;
    int shows = 0;
    int height = 100;
    int maximum = 32000;
    std::vector<int> heights;
    std::function<void()> onSetHeight;
    std::function<void()> onShow;

private:
    fw::Seam<ResultWinControls>::Override m_installed{*this};
};

} // namespace search_test
