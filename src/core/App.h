#pragma once

#include "framework/Application.h"

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

// The application object. Its start-up reaches subsystems that live above
// the core (dictionary, spell checker, search, windows); they come in through
// the hooks of App::Subsystems, which the program's entry fills before the
// event loop runs. A hook left empty is skipped (a Boolean one answers false,
// a text one the empty text).
class App : public fw::Application
{
public:
    struct Subsystems
    {
        std::function<bool()> initializeDictionary;                  // DIC::Initialize
        std::function<void()> terminateDictionary;                   // DIC::Terminate
        std::function<bool()> isDE;                                  // DIC::IsDE
        std::function<bool()> isEN;                                  // DIC::IsEN
        std::function<QString()> systemLanguage;                     // DIC::cSystemLanguage
        std::function<void()> initializeSpellChecker;                // SSC::Initialize
        std::function<bool(const QString &)> setSpellCheckerLanguage; // SSC::SetLanguage
        std::function<void(int)> setWindowStep;                      // PMC::gWindowStep
        std::function<void()> showSearchWin;                         // PMC::ShowSearchWin
        std::function<void()> createResultWin;                       // ResultWin, hidden, LiveUpdate on
        std::function<QWidget *()> searchWin;                        // SearchWin::Instance
        std::function<void()> showAboutWindow;                       // AboutWindow::Instance()->Show
    };

    App(int &argc, char **argv, const QString &longVersion);
    ~App() override;

    // The registered application object; nullptr before it exists.
    static App *Instance();

    Subsystems subsystems;

    bool gDBLoaded = false;
    bool gAppIsQuitting = false;
    QString gSSCLanguage;

    bool IsQuitting() const { return gAppIsQuitting; }
    bool _MI_About_Action();
    void BringWindowToFront(QWidget *window);

    // The spell-checker language for the chosen edition; the system language
    // is asked only for the English edition.
    static QString SpellCheckerLanguage(bool isDE, bool isEN,
                                        const std::function<QString()> &systemLanguage);
    // Pixels per step of the drawer animation for a processor class; the
    // speed is asked only for class 4.
    static int WindowStep(int cpuType, const std::function<int()> &cpuSpeed);

    // The events are public so that tests can raise them.
    void Open() override;
    void Activate() override;
    void Deactivate() override;
    bool CancelClose() override;
    void Close() override;
};

// The build date of this program, 2007-03-27 14:07:48 local time.
QDateTime BuildDate();
