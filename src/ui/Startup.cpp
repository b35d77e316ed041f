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
#include <QTextEdit>

void ConnectSubsystems(App::Subsystems &hooks)
{
    hooks.initializeDictionary = [] {
        const bool loaded = DIC::Initialize();
        // Word lists are sorted in the edition's language from now on.
        fw::Text::SetCollationLanguage(DIC::IsDE() ? QStringLiteral("de") : QStringLiteral("en"));
        return loaded;
    };
    hooks.terminateDictionary = [] { DIC::Terminate(); };
    hooks.isDE = [] { return DIC::IsDE(); };
    hooks.isEN = [] { return DIC::IsEN(); };
    hooks.systemLanguage = [] { return DIC::cSystemLanguage(); };
    hooks.initializeSpellChecker = [] { SSC::Initialize(); };
    hooks.setSpellCheckerLanguage = [](const QString &language) { return SSC::SetLanguage(language); };
    hooks.setWindowStep = [](int step) { PMC::gWindowStep = step; };
    hooks.showSearchWin = [] { PMC::ShowSearchWin(); };
    hooks.searchWin = []() -> QWidget * { return SearchWin::Instance(); };
    hooks.createResultWin = [] {
        // Live updating: the report field redraws while its text changes,
        // which a Qt text field does as long as its updates are on.
        ResultWin::Instance()->ResultField()->setUpdatesEnabled(true);
    };
    hooks.showAboutWindow = [] {
        AboutWindow *const about = AboutWindow::Instance();
        about->show();
        about->raise();
        about->activateWindow();
    };
}

int RunVocabularista(int &argc, char **argv, const QString &longVersion,
                     const std::function<void(App &)> &prepare)
{
    App app(argc, argv, longVersion);
    ConnectSubsystems(app.subsystems);

    MainMenu *const menu = MainMenu::Instance();
    QObject::connect(menu->MI_About(), &QAction::triggered, [&app] { app._MI_About_Action(); });

    // The default window; it stays hidden until App::Open shows it.
    SearchWin::Instance();

    if (prepare)
        prepare(app);
    return app.Exec();
}
