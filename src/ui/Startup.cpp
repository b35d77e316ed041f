#include "Startup.h"

#include "AboutWindow.h"
#include "MainMenu.h"
#include "ResultWin.h"
#include "SearchWin.h"
#include "dictionary/DIC.h"
#include "framework/Text.h"
#include "search/PMC.h"
#include "sources/SSC.h"

#include <QAction>

bool ProgramSubsystems::InitializeDictionary()
{
    const bool loaded = DIC::Initialize();
    // Word lists are sorted in the edition's language from now on.
    fw::Text::SetCollationLanguage(DIC::IsDE() ? QStringLiteral("de") : QStringLiteral("en"));
    return loaded;
}

void ProgramSubsystems::TerminateDictionary()
{
    DIC::Terminate();
}

bool ProgramSubsystems::IsDE()
{
    return DIC::IsDE();
}

bool ProgramSubsystems::IsEN()
{
    return DIC::IsEN();
}

QString ProgramSubsystems::SystemLanguage()
{
    return DIC::cSystemLanguage();
}

void ProgramSubsystems::InitializeSpellChecker()
{
    SSC::Initialize();
}

bool ProgramSubsystems::SetSpellCheckerLanguage(const QString &language)
{
    return SSC::SetLanguage(language);
}

void ProgramSubsystems::SetWindowStep(int pixels)
{
    PMC::gWindowStep = pixels;
}

void ProgramSubsystems::ShowSearchWin()
{
    PMC::ShowSearchWin();
}

void ProgramSubsystems::CreateResultWin()
{
    // The drawer exists from here on, hidden, for the report to be written
    // into. Its field redraws while its text changes, as Qt's fields always do.
    ResultWin::Instance()->hide();
}

void ProgramSubsystems::ShowAboutWindow()
{
    AboutWindow *const about = AboutWindow::Instance();
    about->show();
    about->raise();
    about->activateWindow();
}

int RunVocabularista(int &argc, char **argv, const QString &longVersion)
{
    ProgramSubsystems subsystems;
    return RunVocabularista(argc, argv, longVersion, subsystems);
}

int RunVocabularista(int &argc, char **argv, const QString &longVersion,
                     App::Subsystems &subsystems)
{
    App app(argc, argv, longVersion, subsystems);

    MainMenu *const menu = MainMenu::Instance();
    QObject::connect(menu->MI_About(), &QAction::triggered, [&app] { app.MI_About_Action(); });

    // The default window; it stays hidden until App::Open shows it.
    SearchWin::Instance();

    return app.Exec();
}
