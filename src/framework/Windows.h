#pragma once

class QWidget;

// The program's open top-level windows, the frontmost at index 0.
namespace fw::Windows {

int WindowCount();
QWidget *Window(int index);

} // namespace fw::Windows
