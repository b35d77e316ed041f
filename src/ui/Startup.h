#pragma once

#include "core/App.h"

#include <QString>

// The start-up steps of App that reach the subsystems above the core.
class ProgramSubsystems : public App::Subsystems
{
public:
    bool InitializeDictionary() override;
    void TerminateDictionary() override;
    bool IsDE() override;
    bool IsEN() override;
    QString SystemLanguage() override;
    void InitializeSpellChecker() override;
    bool SetSpellCheckerLanguage(const QString &language) override;
    void SetWindowStep(int pixels) override;
    void ShowSearchWin() override;
    void CreateResultWin() override;
    void ShowAboutWindow() override;
};

// The program's start-up before the event loop: the application object with
// its subsystems connected and the search window, with the main menu, as the
// default window. Returns the exit status.
int RunVocabularista(int &argc, char **argv, const QString &longVersion);
// The same with subsystems of the caller's (a benchmark's that marks the end
// of the start-up, say).
int RunVocabularista(int &argc, char **argv, const QString &longVersion,
                     App::Subsystems &subsystems);
