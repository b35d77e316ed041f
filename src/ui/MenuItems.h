#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;

// What the main menu and the text windows' menus share: named items, the
// standard edit commands carried out by the window's own text field, and the
// items that open the About box and quit.
namespace MenuItems {

// An item with a name, by which it is found, appended to the menu; the
// owner keeps it.
QAction *AddItem(QMenu &menu, QObject &owner, const QString &name, const QString &caption,
                 const QKeySequence &shortcut = {});
QAction *AddSeparator(QMenu &menu, QObject &owner, const QString &name = {});

enum class EditCommand { Cut, Copy, Paste, Clear, SelectAll };

// The text field a menu's edit commands are meant for, or nullptr. Not
// simply the focus widget: while a menu is open that is the menu itself, or
// the menu bar, or the other popup the user came from.
using EditTarget = std::function<QWidget *()>;

// Cut, Copy, Paste, Delete, a separator and Select All, acting on the target.
void AddEditItems(QMenu &menu, QObject &owner, const EditTarget &target);
// Whether the text field can carry the command out now; false for anything
// that is no text field.
bool CanRun(EditCommand command, QWidget *field);
void Run(EditCommand command, QWidget *field);

// The About item, which opens the About box through the application.
QAction *AddAboutItem(QMenu &menu, QObject &owner);
// The Quit item, Ctrl+Q, which ends the program as the window manager's
// close would.
QAction *AddQuitItem(QMenu &menu, QObject &owner);

// Edit items are enabled while their menu is open only when they can act on
// the target; once it closes they are all enabled again, so that their
// shortcuts reach the handlers, which do nothing when there is nothing to do.
void EnableWhileOpen(QMenu &menu, const EditTarget &target);

} // namespace MenuItems
