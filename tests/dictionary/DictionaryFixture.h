#pragma once

#include "core/App.h"
#include "core/PREFS.h"
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "support/DictionaryFiles.h"
#include "support/ModuleState.h"
#include "support/RecordingDesktop.h"
#include "support/TestApp.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace dictionary_test {

// Each test gets an application object, an application folder and a
// resource folder of its own, and a preferences database in a third one.
class DictionaryTest : public ::testing::Test
{
protected:
    explicit DictionaryTest(const QString &longVersion = QStringLiteral("Vocabularista 1.0 English"))
        : m_longVersion(longVersion)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("app"));
        QDir(m_root.path()).mkpath(QStringLiteral("Resources"));
        QDir(m_root.path()).mkpath(QStringLiteral("prefs"));
        m_app = std::make_unique<TestApp>(m_longVersion);
        PREFS::Initialize(folder(QStringLiteral("app")), folder(QStringLiteral("prefs")));
        ResetDictionary();
        Recorder().messages.clear();
    }

    void TearDown() override
    {
        ResetDictionary();
        PREFS::gPrefsDB.reset();
        m_app.reset();
    }

    fw::FolderItem folder(const QString &name) const { return fw::FolderItem(m_root.filePath(name)); }
    DIC::DataFolders dataFolders() const { return {folder(QStringLiteral("app")), folder(QStringLiteral("Resources"))}; }
    QString appPath(const QString &file) const { return m_root.filePath(QStringLiteral("app/") + file); }
    QString resourcePath(const QString &file) const { return m_root.filePath(QStringLiteral("Resources/") + file); }

    // The messages of PMDebug::Error so far, without the box's title.
    static QStringList errors()
    {
        const QString prefix = TT::ERR_Title() + QStringLiteral("\r\r");
        QStringList result;
        for (const QString &message : std::as_const(Recorder().messages))
            result.append(message.startsWith(prefix) ? message.mid(prefix.size()) : message);
        return result;
    }

    App &app() { return m_app->app(); }
    // A fresh application object, not quitting.
    void restartApp()
    {
        m_app.reset();
        m_app = std::make_unique<TestApp>(m_longVersion);
    }

private:
    QString m_longVersion;
    QTemporaryDir m_root;
    std::unique_ptr<TestApp> m_app;
};

} // namespace dictionary_test
