#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QWidget;

// The menu of the search window, the result drawer and the About box. A
// window this small has no room for a menu bar: a right click on the search
// window's title strip shows the menu as a popup, and the windows take its
// shortcuts. It holds the Edit menu with the standard edit commands, the
// About item and, since no application menu offers one here, Quit.
class MainMenu : public QObject
{
    Q_OBJECT
public:
    static MainMenu *Instance();
    ~MainMenu() override;

    // Cut, Copy, Paste, Delete, a separator and Select All.
    QMenu *EditMenu() const { return m_editMenu.get(); }
    QAction *MI_About() const { return m_about; }
    QAction *MI_AppleMenuSep() const { return m_aboutSeparator; }

    // The Edit menu's items, then About and Quit.
    QMenu *Popup() const { return m_popup.get(); }

    // Gives the window the menu's shortcuts.
    void AttachTo(QWidget &window) const;
    // A text field of the windows that carry this menu. The Edit commands act
    // on the one the user last worked in; on the first one added until then.
    void AddEditField(QWidget &field);
    QWidget *EditField() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainMenu();
    template<typename W> friend W *SingleWindow();

    std::unique_ptr<QMenu> m_editMenu;
    std::unique_ptr<QMenu> m_popup;
    QAction *m_about = nullptr;
    QAction *m_aboutSeparator = nullptr;
    QList<QPointer<QWidget>> m_editFields;
    QPointer<QWidget> m_lastEditField;
};
