#include "PMC.h"

#include <QMenu>

namespace PMC {

// Not built yet: the contextual menus.
void ConstructContextualMenu(QMenu &, const QString &, bool) {}
void DoContextualMenu(const QString &, const QString &) {}

} // namespace PMC
