#pragma once

#include "framework/Files.h"

#include <QHash>
#include <QList>
#include <QPixmap>

// The program's six pictures, each read once and then kept for the run. A
// null picture means the picture could not be had.
namespace Pictures {

// Program icons, 128 x 128, white drawn transparent.
QPixmap VOIconML128w(); // neutral
QPixmap VOIconDE128w(); // German edition
QPixmap VOIconEN128w(); // English edition
// The icon of the edition in use, the neutral one for any other edition.
QPixmap EditionIcon();

// Title strips of the search window, 300 x 16, opaque.
QPixmap WinTitle();   // neutral
QPixmap WinTitleDE(); // German edition
QPixmap WinTitleEN(); // English edition

// Pictures by resource number (168 to 173), each drawn from the file
// "Picture<number>.svg" found in the first of the folders that has it, and
// kept in a slot of its own once it was read.
class Cache
{
public:
    explicit Cache(QList<fw::FolderItem> folders);

    // A null picture for an unknown number or a missing or unreadable file;
    // the next call then looks for the file again.
    QPixmap Picture(int resourceNumber);

    static QString FileName(int resourceNumber);

private:
    QList<fw::FolderItem> m_folders;
    QHash<int, QPixmap> m_slots;
};

} // namespace Pictures
