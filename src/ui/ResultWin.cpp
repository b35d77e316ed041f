#include "ResultWin.h"

#include "SearchWin.h"
#include "SingleWindow.h"
#include "framework/StyledTextField.h"

#include <QFont>
#include <QVBoxLayout>

ResultWin *ResultWin::Instance()
{
    return SingleWindow<ResultWin>();
}

ResultWin::ResultWin()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_resultField(new fw::StyledTextField(this))
{
    setObjectName(QStringLiteral("ResultWin"));
    setWindowTitle(QStringLiteral("Result"));
    resize(270, 100);
    setMinimumSize(270, 100);
    setMaximumSize(270, 32000);

    m_resultField->setObjectName(QStringLiteral("ResultField"));
    // Its place before the layout first runs: a report may be laid out in it
    // while the drawer has never been shown.
    m_resultField->setGeometry(0, 0, 270, 100);
    m_resultField->setReadOnly(true);
    m_resultField->setUndoRedoEnabled(false);
    m_resultField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_resultField->SetTextSize(11);

    // The field follows the drawer's size on all four sides.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_resultField);
}

void ResultWin::ShowAsDrawer()
{
    const QRect parent = SearchWin::Instance()->frameGeometry();
    move(parent.left() + (parent.width() - width()) / 2, parent.bottom() + 1);
    show();
}

void ResultWin::SetHeight(int height)
{
    resize(width(), height);
}
