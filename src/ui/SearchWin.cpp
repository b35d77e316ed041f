#include "SearchWin.h"

#include "SingleWindow.h"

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
}
