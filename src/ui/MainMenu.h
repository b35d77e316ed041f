#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The application's menu bar: the Edit menu with the standard edit commands
// and the About item.
class MainMenu : public QMenuBar
{
    Q_OBJECT
public:
    static MainMenu *Instance();

    QMenu *EditMenu() const { return m_editMenu; }
    QAction *MI_About() const { return m_about; }

private:
    MainMenu();
    template<typename W> friend W *SingleWindow();

    QMenu *m_editMenu;
    QAction *m_about = nullptr;
};
