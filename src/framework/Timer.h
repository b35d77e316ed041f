#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace fw {

// A timer in the framework's style: a mode (off, single shot, repeating), a
// period in milliseconds and an action. Setting the mode to single or
// multiple (re)starts the countdown from now.
class Timer : public QObject
{
    Q_OBJECT
public:
    enum ModeCode { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(std::function<void()> action = {}, QObject *parent = nullptr);

    void SetAction(std::function<void()> action);
    void SetMode(int mode);
    int Mode() const;
    void SetPeriod(int milliseconds);
    int Period() const;
    // Restarts the countdown without changing the mode.
    void Reset();

private:
    void fire();

    QTimer m_timer;
    std::function<void()> m_action;
    int m_mode = ModeOff;
    int m_period = 1000;
};

} // namespace fw
