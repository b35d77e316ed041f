#pragma once

#include "core/PREFS.h"
#include "framework/Files.h"

#include <QTemporaryDir>
#include <QVariant>

// A preferences database of its own in a temporary folder, for as long as
// the object lives.
class TemporaryPreferences
{
public:
    TemporaryPreferences()
    {
        PREFS::Initialize(fw::FolderItem(m_folder.path()), fw::FolderItem(m_folder.path()));
    }
    ~TemporaryPreferences() { PREFS::gPrefsDB.reset(); }

    TemporaryPreferences(const TemporaryPreferences &) = delete;
    TemporaryPreferences &operator=(const TemporaryPreferences &) = delete;

    void Store(const QString &name, const QVariant &value) { PREFS::Store(name, value); }

private:
    QTemporaryDir m_folder;
};
