#include "App.h"

#include "PMDebug.h"
#include "PREFS.h"
#include "framework/Text.h"
#include "core/SearchWinControls.h"

#include <QGuiApplication>

App::App(int &argc, char **argv, const QString &longVersion, Subsystems &subsystems)
    : fw::Application(argc, argv, longVersion)
    , m_subsystems(subsystems)
{
    // Message boxes and windows speak of the product, not of the executable.
    QGuiApplication::setApplicationDisplayName(PREFS::gAppName);
    s_instance = this;
}

App::~App()
{
    s_instance = nullptr;
}

void App::Open()
{
    PREFS::Initialize();

    gDBLoaded = m_subsystems.InitializeDictionary();

    m_subsystems.InitializeSpellChecker();

    const bool isDE = m_subsystems.IsDE();
    const bool isEN = !isDE && m_subsystems.IsEN();
    gSSCLanguage = SpellCheckerLanguage(isDE, isEN, [this] { return m_subsystems.SystemLanguage(); });
    // A language the spell checker refuses costs only its suggestions.
    m_subsystems.SetSpellCheckerLanguage(gSSCLanguage);

    m_subsystems.SetWindowStep(WindowStep(PMDebug::GetMacCPUType(), &PMDebug::GetMacCPUSpeed));

    m_subsystems.ShowSearchWin();
    m_subsystems.CreateResultWin();
}

void App::Activate()
{
    SearchWinControls *const searchWin = SearchWinControls::Instance();
    if (!searchWin)
        return;
    searchWin->BringToFront();
    searchWin->FocusUserInput();
    searchWin->SetUserInputSelection(0, searchWin->UserInputText().length());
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
    m_subsystems.TerminateDictionary();
}

bool App::MI_About_Action()
{
    m_subsystems.ShowAboutWindow();
    return true;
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
