#include "Pictures.h"

namespace Pictures {

// Not built yet: the pictures.
QPixmap VOIconML128w() { return {}; }
QPixmap VOIconDE128w() { return {}; }
QPixmap VOIconEN128w() { return {}; }
QPixmap WinTitle() { return {}; }
QPixmap WinTitleDE() { return {}; }
QPixmap WinTitleEN() { return {}; }

} // namespace Pictures
