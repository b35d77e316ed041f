#pragma once

#include <QCoreApplication>
#include <QPointer>

// The one instance of a window class, created on first use. Whatever
// instance is alive when the application ends is deleted with it, while
// the widget system still stands.
template<typename W>
W *SingleWindow()
{
    static QPointer<W> instance;
    if (!instance) {
        static const bool cleanupRegistered = [] {
            qAddPostRoutine([] { delete instance.data(); });
            return true;
        }();
        Q_UNUSED(cleanupRegistered);
        instance = new W;
    }
    return instance;
}
