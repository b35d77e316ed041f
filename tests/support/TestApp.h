#pragma once

#include "core/App.h"

#include <memory>

// Start-up steps that do nothing, for tests that need an application object
// but run none of its start-up.
class IdleSubsystems : public App::Subsystems
{
public:
    bool InitializeDictionary() override { return false; }
    void TerminateDictionary() override {}
    bool IsDE() override { return false; }
    bool IsEN() override { return false; }
    QString SystemLanguage() override { return {}; }
    void InitializeSpellChecker() override {}
    bool SetSpellCheckerLanguage(const QString &) override { return false; }
    void SetWindowStep(int) override {}
    void ShowSearchWin() override {}
    void CreateResultWin() override {}
    void ShowAboutWindow() override {}
};

// An application object with idle subsystems, for the length of a test.
class TestApp
{
public:
    explicit TestApp(const QString &longVersion = QStringLiteral("Vocabularista 1.0 English"))
        : m_app(std::make_unique<App>(m_argc, m_argv, longVersion, m_subsystems))
    {
    }

    App &app() { return *m_app; }
    App *operator->() { return m_app.get(); }

private:
    IdleSubsystems m_subsystems;
    int m_argc = 1;
    char m_arg0[16] = "tests";
    char *m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<App> m_app;
};
