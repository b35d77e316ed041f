#pragma once

#include <QPixmap>

// The program's six pictures, each read once and then kept for the run. A
// null picture means the picture could not be had.
namespace Pictures {

// Program icons, 128 x 128, white drawn transparent.
QPixmap VOIconML128w(); // neutral
QPixmap VOIconDE128w(); // German edition
QPixmap VOIconEN128w(); // English edition

// Title strips of the search window, 300 x 16, opaque.
QPixmap WinTitle();   // neutral
QPixmap WinTitleDE(); // German edition
QPixmap WinTitleEN(); // English edition

} // namespace Pictures
