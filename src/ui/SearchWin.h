#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;

// The small title-less window at the top right of the screen into which the
// user types. Created hidden; PMC::ShowSearchWin shows it.
class SearchWin : public QWidget
{
    Q_OBJECT
public:
    static SearchWin *Instance();

    QLineEdit *UserInput() const { return m_userInput; }
    QProgressBar *ProgressWheel() const { return m_progressWheel; }
    QLabel *WinTitleFake() const { return m_winTitleFake; }

private:
    SearchWin();
    template<typename W> friend W *SingleWindow();

    QLineEdit *m_userInput;
    QProgressBar *m_progressWheel;
    QLabel *m_winTitleFake;
};
