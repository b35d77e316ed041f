#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QObject;

// What the main menu and the text windows' menus share: named items, the
// standard edit commands carried out by the focused text field, and the items
// that open the About box and quit.
namespace MenuItems {

// An item with a name, by which it is found, appended to the menu; the
// owner keeps it.
QAction *AddItem(QMenu &menu, QObject &owner, const QString &name, const QString &caption,
                 const QKeySequence &shortcut = {});
QAction *AddSeparator(QMenu &menu, QObject &owner, const QString &name = {});

enum class EditCommand { Cut, Copy, Paste, Clear, SelectAll };

// Cut, Copy, Paste, Delete, a separator and Select All.
void AddEditItems(QMenu &menu, QObject &owner);
// Whether the focused text field can carry the command out now.
bool CanRun(EditCommand command);
void Run(EditCommand command);

// The About item, which opens the About box through the application.
QAction *AddAboutItem(QMenu &menu, QObject &owner);
// The Quit item, Ctrl+Q, which ends the program as the window manager's
// close would.
QAction *AddQuitItem(QMenu &menu, QObject &owner);

// Items are enabled while their menu is open only when they can act; once
// it closes they are all enabled again, so that their shortcuts reach the
// handlers, which do nothing when there is nothing to do.
void EnableWhileOpen(QMenu &menu);

} // namespace MenuItems
