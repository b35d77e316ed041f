#pragma once

class QWidget;

// The program's open top-level windows, the frontmost at index 0.
namespace fw::Windows {

int WindowCount();
QWidget *Window(int index); // nullptr outside 0 .. WindowCount() - 1

// Starts following which window comes to the front; the application object
// does this at start-up, the functions above on first use.
void TrackActivation();

} // namespace fw::Windows
