#pragma once

#include <QWidget>

class QTextEdit;

// The result drawer below the search window; it holds the report field.
class ResultWin : public QWidget
{
    Q_OBJECT
public:
    static ResultWin *Instance();

    QTextEdit *ResultField() const { return m_resultField; }

private:
    ResultWin();
    template<typename W> friend W *SingleWindow();

    QTextEdit *m_resultField;
};
