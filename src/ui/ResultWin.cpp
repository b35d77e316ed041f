#include "ResultWin.h"

#include "SingleWindow.h"

#include <QFont>
#include <QTextEdit>
#include <QVBoxLayout>

ResultWin *ResultWin::Instance()
{
    return SingleWindow<ResultWin>();
}

ResultWin::ResultWin()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_resultField(new QTextEdit(this))
{
    setObjectName(QStringLiteral("ResultWin"));
    setWindowTitle(QStringLiteral("Result"));
    resize(270, 100);
    setMinimumSize(270, 100);
    setMaximumSize(270, 32000);

    m_resultField->setObjectName(QStringLiteral("ResultField"));
    m_resultField->setReadOnly(true);
    m_resultField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultField->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font = m_resultField->font();
    font.setPointSize(11);
    m_resultField->setFont(font);

    // The field follows the drawer's size on all four sides.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_resultField);
}
