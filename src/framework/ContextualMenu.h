#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace fw {

// The framework's contextual menu: `construct` fills it and answers whether
// to show it (an empty menu is not shown); the caption of the item the user
// chooses goes to `action`, which the caption alone must tell apart.
void ShowContextualMenu(QWidget *owner, const QPoint &globalPos,
                        const std::function<bool(QMenu &)> &construct,
                        const std::function<void(const QString &caption)> &action);

} // namespace fw
