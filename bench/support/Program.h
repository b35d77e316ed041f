#pragma once

// The frame of a benchmark program: the platform its windows use, the
// program's application object where a benchmark needs one, and the run.

#include "core/App.h"
#include "ui/Startup.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench {

// Windows need no display: the offscreen platform, unless the caller names
// another. Before the application object is made.
inline void UseOffscreenPlatformByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the arguments select; an argument that neither Qt nor
// Google Benchmark takes ends the program with status 1.
inline int RunBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The German edition's application object with the program's own
// subsystems, none of them started (App::Open does not run).
class GermanProgram
{
public:
    GermanProgram(int &argc, char **argv)
        : m_app(argc, argv, QStringLiteral("Vocabularista 1.0 Deutsch"), m_subsystems)
    {
    }

    App &app() { return m_app; }

    // The build's data folder, where the generated edition data lie.
    static QString Resources() { return QStringLiteral(VOCABULARISTA_RESOURCES_DIR); }

    // Says that the edition's data could not be loaded; the program's status.
    static int DataMissing()
    {
        std::fprintf(stderr, "The German edition data in %s could not be loaded.\n", qPrintable(Resources()));
        return 1;
    }

private:
    ProgramSubsystems m_subsystems;
    App m_app;
};

} // namespace bench
