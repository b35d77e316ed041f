#include "App.h"

#include "PMDebug.h"
#include "PREFS.h"
#include "framework/Text.h"

#include <QLineEdit>
#include <QWidget>

App::App(int &argc, char **argv, const QString &longVersion)
    : fw::Application(argc, argv, longVersion)
{
}

App::~App() = default;

App *App::Instance()
{
    return dynamic_cast<App *>(fw::Application::Instance());
}

void App::Open()
{
    PREFS::Initialize();

    gDBLoaded = subsystems.initializeDictionary && subsystems.initializeDictionary();

    if (subsystems.initializeSpellChecker)
        subsystems.initializeSpellChecker();

    const bool isDE = subsystems.isDE && subsystems.isDE();
    const bool isEN = !isDE && subsystems.isEN && subsystems.isEN();
    gSSCLanguage = SpellCheckerLanguage(isDE, isEN, subsystems.systemLanguage);
    // A language the spell checker refuses costs only its suggestions.
    if (subsystems.setSpellCheckerLanguage)
        subsystems.setSpellCheckerLanguage(gSSCLanguage);

    const int step = WindowStep(PMDebug::GetMacCPUType(), &PMDebug::GetMacCPUSpeed);
    if (subsystems.setWindowStep)
        subsystems.setWindowStep(step);

    if (subsystems.showSearchWin)
        subsystems.showSearchWin();
    if (subsystems.createResultWin)
        subsystems.createResultWin();
}

void App::Activate()
{
    QWidget *const window = subsystems.searchWin ? subsystems.searchWin() : nullptr;
    if (!window)
        return;
    BringWindowToFront(window);
    auto *const userInput = window->findChild<QLineEdit *>(QStringLiteral("UserInput"));
    if (!userInput)
        return;
    userInput->setFocus();
    userInput->setSelection(0, userInput->text().length());
}

void App::Deactivate()
{
}

bool App::CancelClose()
{
    gAppIsQuitting = true;
    return false;
}

void App::Close()
{
    if (subsystems.terminateDictionary)
        subsystems.terminateDictionary();
}

bool App::_MI_About_Action()
{
    if (subsystems.showAboutWindow)
        subsystems.showAboutWindow();
    return true;
}

void App::BringWindowToFront(QWidget *window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

QString App::SpellCheckerLanguage(bool isDE, bool isEN, const std::function<QString()> &systemLanguage)
{
    if (isDE)
        return QStringLiteral("de");
    if (!isEN)
        return {};
    const QString country = systemLanguage ? systemLanguage() : QString();
    if (fw::Text::Equals(country, QStringLiteral("US")))
        return QStringLiteral("en");
    if (fw::Text::Equals(country, QStringLiteral("GB")))
        return QStringLiteral("en_GB");
    return QStringLiteral("Multilingual");
}

int App::WindowStep(int cpuType, const std::function<int()> &cpuSpeed)
{
    switch (cpuType) {
    case 3:
        return 80;
    case 4:
        // A failed speed query (-1) counts as a slow processor.
        return cpuSpeed() < 1200 ? 60 : 40;
    case 5:
        return 30;
    default:
        return 20;
    }
}

QDateTime BuildDate()
{
    return QDateTime(QDate(2007, 3, 27), QTime(14, 7, 48));
}
