#include "ContextualMenu.h"

#include <QAction>
#include <QMenu>

namespace fw {

void ShowContextualMenu(QWidget *owner, const QPoint &globalPos,
                        const std::function<bool(QMenu &)> &construct,
                        const std::function<void(const QString &caption)> &action)
{
    QMenu menu(owner);
    if (!construct(menu) || menu.isEmpty())
        return;
    if (const QAction *chosen = menu.exec(globalPos))
        action(chosen->text());
}

} // namespace fw
