#pragma once

#include "framework/Application.h"

#include <QDateTime>
#include <QString>
#include <functional>

// The application object. Its start-up reaches subsystems that live above
// the core (dictionary, spell checker, search, windows) through the
// Subsystems interface, which the windows' layer implements and hands in.
class App : public fw::Application
{
public:
    class Subsystems
    {
    public:
        virtual ~Subsystems() = default;

        virtual bool InitializeDictionary() = 0;        // DIC::Initialize
        virtual void TerminateDictionary() = 0;         // DIC::Terminate
        virtual bool IsDE() = 0;                        // DIC::IsDE
        virtual bool IsEN() = 0;                        // DIC::IsEN
        virtual QString SystemLanguage() = 0;           // DIC::cSystemLanguage
        virtual void InitializeSpellChecker() = 0;      // SSC::Initialize
        virtual bool SetSpellCheckerLanguage(const QString &language) = 0; // SSC::SetLanguage
        virtual void SetWindowStep(int pixels) = 0;     // PMC::gWindowStep
        virtual void ShowSearchWin() = 0;               // PMC::ShowSearchWin
        virtual void CreateResultWin() = 0;             // the drawer, created hidden
        virtual void ShowAboutWindow() = 0;             // AboutWindow, shown
    };

    // The subsystems must outlive the application object.
    App(int &argc, char **argv, const QString &longVersion, Subsystems &subsystems);
    ~App() override;

    // The application object; nullptr while there is none.
    static App *Instance() { return s_instance; }
    // The application object's state from its fields below; while there is
    // none: not quitting, no database loaded, no language. Cheap enough for
    // the loops that read the edition's files.
    static bool InstanceIsQuitting() { return s_instance && s_instance->IsQuitting(); }
    static bool InstanceDBLoaded() { return s_instance && s_instance->gDBLoaded; }
    static QString InstanceSSCLanguage() { return s_instance ? s_instance->gSSCLanguage : QString(); }

    bool gDBLoaded = false;
    bool gAppIsQuitting = false;
    QString gSSCLanguage;

    bool IsQuitting() const { return gAppIsQuitting; }
    bool MI_About_Action();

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

private:
    static inline App *s_instance = nullptr;

    Subsystems &m_subsystems;
};

// The build date of this program, 2007-03-27 14:07:48 local time.
QDateTime BuildDate();
