#pragma once

#include <QObject>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The menus of the text windows, shared by all of them: File with Close
// Window and Quit, Edit with the standard edit commands, and Help with the
// About item. Each text window shows them in a menu bar of its own.
class TextWinMenu : public QObject
{
    Q_OBJECT
public:
    static TextWinMenu *Instance();
    ~TextWinMenu() override;

    QMenu *FileMenu() const { return m_fileMenu.get(); }
    QMenu *EditMenu() const { return m_editMenu.get(); }
    QMenu *HelpMenu() const { return m_helpMenu.get(); }
    QAction *MI_Close() const { return m_close; }
    QAction *MI_About() const { return m_about; }
    QAction *MI_Quit() const { return m_quit; }

    // A menu bar with the shared menus, owned by the window.
    QMenuBar *CreateBar(QWidget &window) const;

private:
    TextWinMenu();
    template<typename W> friend W *SingleWindow();

    std::unique_ptr<QMenu> m_fileMenu;
    std::unique_ptr<QMenu> m_editMenu;
    std::unique_ptr<QMenu> m_helpMenu;
    QAction *m_close = nullptr;
    QAction *m_about = nullptr;
    QAction *m_quit = nullptr;
};
