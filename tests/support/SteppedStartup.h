#pragma once

// The real program started in-process, with steps of the caller's in its
// event loop; shared by the tests and the benchmarks.

#include "core/PREFS.h"
#include "sources/ServiceSettings.h"
#include "ui/Startup.h"

#include <QTimer>

#include <functional>

// The program's own start-up; once it is done, the steps run in its event
// loop, and then the program quits.
class SteppedSubsystems : public ProgramSubsystems
{
public:
    explicit SteppedSubsystems(std::function<void()> steps)
        : m_steps(std::move(steps))
    {
    }

    void CreateResultWin() override
    {
        ProgramSubsystems::CreateResultWin();
        QTimer::singleShot(0, [this] {
            m_steps();
            App::Instance()->Quit(0);
        });
    }

private:
    std::function<void()> m_steps;
};

// Preferences whose service rows send the online requests to the address.
inline void PointServicesAt(const QString &url)
{
    PREFS::Initialize();
    PREFS::Store(ServiceSettings::cWordCorpusURLRow, url);
    PREFS::Store(ServiceSettings::cLexicalDatabaseURLRow, url);
    PREFS::gPrefsDB.reset();
}
