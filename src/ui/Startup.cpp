#include "Startup.h"

#include "AboutWindow.h"
#include "QtOwnTexts.h"
#include "ResultWin.h"
#include "SearchWin.h"
#include "TextWindow.h"
#include "search/TextWindowOpener.h"
#include "dictionary/DIC.h"
#include "framework/Memory.h"
#include "framework/Text.h"
#include "search/OnlineClientsLink.h"
#include "search/PMC.h"
#include "sources/SSC.h"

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

namespace {

// The report's menu opens text windows through this; the window list owns them.
class NewTextWindows : public TextWindowOpener
{
public:
    void OpenNewTextWindow() override { (new TextWindow)->show(); }
};

} // namespace

int RunVocabularista(int &argc, char **argv, const QString &longVersion)
{
    ProgramSubsystems subsystems;
    return RunVocabularista(argc, argv, longVersion, subsystems);
}

int RunVocabularista(int &argc, char **argv, const QString &longVersion,
                     App::Subsystems &subsystems)
{
    // A search for a short fragment fills lists of megabytes.
    fw::Memory::ReturnLargeBuffersWhenFreed();

    // The online clients report their answers to the search module.
    const PMC::OnlineClientsLink onlineClients;
    App app(argc, argv, longVersion, subsystems);
    const QtOwnTexts qtTexts;

    // The default window, and with it the main menu; it stays hidden until
    // App::Open shows it.
    SearchWin::Instance();

    NewTextWindows textWindows;
    const fw::Seam<TextWindowOpener>::Override textWindowsInstalled(textWindows);

    return app.Exec();
}
