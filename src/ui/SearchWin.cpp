#include "SearchWin.h"

#include "SingleWindow.h"
#include "search/PMC.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>

SearchWin *SearchWin::Instance()
{
    return SingleWindow<SearchWin>();
}

SearchWin::SearchWin()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_userInput(new QLineEdit(this))
    , m_progressWheel(new QProgressBar(this))
    , m_winTitleFake(new QLabel(this))
{
    setObjectName(QStringLiteral("SearchWin"));
    setWindowTitle(QStringLiteral("Vocabularista"));
    setFixedSize(300, 46);

    m_userInput->setObjectName(QStringLiteral("UserInput"));
    m_userInput->setGeometry(5, 20, 269, 22);
    QPalette palette = m_userInput->palette();
    palette.setColor(QPalette::Text, QColor(200, 0, 0));
    palette.setColor(QPalette::Base, Qt::white);
    m_userInput->setPalette(palette);

    // A busy indicator stands in for the spinning wheel.
    m_progressWheel->setObjectName(QStringLiteral("ProgressWheel"));
    m_progressWheel->setGeometry(279, 23, 16, 16);
    m_progressWheel->setRange(0, 0);
    m_progressWheel->setTextVisible(false);
    m_progressWheel->setVisible(false);

    m_winTitleFake->setObjectName(QStringLiteral("WinTitleFake"));
    m_winTitleFake->setGeometry(0, 1, 300, 16);
    m_winTitleFake->setEnabled(false);
    m_winTitleFake->setFocusPolicy(Qt::NoFocus);

    m_searchTimer.SetPeriod(750);
    m_finishedSoundexSearchTimer.SetPeriod(100);
    m_refreshLaterTimer.SetPeriod(300);
    m_socketTimeOut.SetPeriod(10000);
    m_synonymSearchThread.SetBody(&PMC::SynonymSearchThread_Run);
    m_fragmentSearchThread.SetBody(&PMC::FragmentSearchThread_Run);
    m_soundexSearchThread.SetBody(&PMC::SoundexSearchThread_Run);
    m_finishedSoundexSearchTimer.SetAction(&PMC::FinishedSoundexSearch);
    m_refreshLaterTimer.SetAction(&PMC::RefreshReport);
}

QString SearchWin::UserInputText() const
{
    return m_userInput->text();
}

void SearchWin::SetUserInputText(const QString &text)
{
    m_userInput->setText(text);
}

void SearchWin::SetUserInputTextColor(const QColor &color)
{
    QPalette palette = m_userInput->palette();
    palette.setColor(QPalette::Text, color);
    m_userInput->setPalette(palette);
}

int SearchWin::UserInputSelStart() const
{
    return m_userInput->hasSelectedText() ? m_userInput->selectionStart() : m_userInput->cursorPosition();
}

int SearchWin::UserInputSelLength() const
{
    return m_userInput->selectionLength();
}

void SearchWin::SetUserInputSelection(int start, int length)
{
    m_userInput->setSelection(start, length);
}

bool SearchWin::UserInputHasFocus() const
{
    return focusWidget() == m_userInput;
}

void SearchWin::FocusUserInput()
{
    m_userInput->setFocus();
}

void SearchWin::SetProgressWheelVisible(bool visible)
{
    m_progressWheel->setVisible(visible);
}

bool SearchWin::ProgressWheelVisible() const
{
    return m_progressWheel->isVisibleTo(this);
}

void SearchWin::BringToFront()
{
    raise();
    activateWindow();
}
