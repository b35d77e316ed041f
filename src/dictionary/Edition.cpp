#include "DIC.h"

#include "core/App.h"
#include "core/PMDebug.h"
#include "core/PREFS.h"
#include "framework/LocalizedText.h"
#include "framework/Text.h"
#include "sources/ServiceSettings.h"

#include <QDir>

namespace DIC {

QString DataFolders::DatabaseFileName(const QString &language)
{
    return QStringLiteral("DIC_DB_") + language + QStringLiteral(".tdb");
}

QString DataFolders::GroupFileName(const QString &language)
{
    return QStringLiteral("DIC_WL_") + language + QStringLiteral(".tdb");
}

fw::FolderItem DataFolders::FileIn(const fw::FolderItem &folder, const QString &name)
{
    const fw::FolderItem exact = folder.Child(name);
    if (exact.Exists() || !folder.IsDirectory())
        return exact;
    // The data files were named for a file system that ignores case, and the
    // stored edition may be spelled in small letters.
    const QStringList entries = QDir(folder.Path()).entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (fw::Text::Equals(entry, name))
            return folder.Child(entry);
    }
    return exact;
}

fw::FolderItem DataFolders::Find(const QString &name) const
{
    const fw::FolderItem beside = FileIn(application, name);
    return beside.Exists() ? beside : FileIn(resources, name);
}

DataFolders DataFolders::OfApplication()
{
    return {fw::FolderItem::ApplicationFolder(), GetResourceFolder()};
}

fw::FolderItem GetResourceFolder()
{
    return fw::FolderItem::ResourceFolder();
}

QString cLanguageDefault()
{
    static const fw::LocalizedConstant constant("DIC.cLanguageDefault", "EN");
    return constant();
}

QString cSystemLanguage()
{
    static const fw::LocalizedConstant constant("DIC.cSystemLanguage", "US");
    return constant();
}

bool IsDE()
{
    return fw::Text::Equals(gSelectedLanguage, QStringLiteral("DE"));
}

bool IsEN()
{
    return fw::Text::Equals(gSelectedLanguage, QStringLiteral("EN"));
}

bool IsDBExisting(const QString &language, const DataFolders &folders)
{
    const QString database = DataFolders::DatabaseFileName(language);
    const QString groups = DataFolders::GroupFileName(language);
    if (DataFolders::FileIn(folders.application, database).Exists())
        return DataFolders::FileIn(folders.application, groups).Exists();
    if (DataFolders::FileIn(folders.resources, database).Exists())
        return DataFolders::FileIn(folders.resources, groups).Exists();
    return false;
}

QString ChooseEdition(const QString &longVersion)
{
    if (fw::Text::InStr(longVersion, QStringLiteral("Deutsch")) > 0)
        return QStringLiteral("DE");
    if (fw::Text::InStr(longVersion, QStringLiteral("English")) > 0)
        return QStringLiteral("EN");

    const QString preferenceName = QStringLiteral("DicLanguage");
    const QVariant stored = PREFS::Retrieve(preferenceName);
    if (!stored.isNull())
        return stored.toString();
    const QString edition = cLanguageDefault();
    PREFS::Store(preferenceName, QVariant(edition));
    return edition;
}

bool LoadDB(const QString &language, const DataFolders &folders)
{
    const fw::FolderItem file = folders.Find(DataFolders::DatabaseFileName(language));
    if (!file.Exists()) {
        PMDebug::Error(QStringLiteral("Can't locate the selected word list database."));
        return false;
    }

    // The look-ups run on the event loop and on the search threads, all of
    // them on the one GUI thread; no other thread ever gets the connection.
    gWordDB = std::make_unique<fw::SQLiteDatabase>(fw::ConnectionUse::OneThread);
    gWordDB->SetDatabaseFile(file.Path());
    if (!gWordDB->Connect()) {
        PMDebug::Error(QStringLiteral("Can't open the selected word list database. (")
                       + gWordDB->ErrorMessage() + QLatin1Char(')'));
        // The run goes on without the local data, and Terminate finds no
        // connection to close.
        gWordDB.reset();
        return false;
    }
    // The look-ups are single rows by index or scans of the whole list,
    // which no page cache of SQLite's default 2 MiB holds; the system's file
    // cache serves both.
    gWordDB->SQLExecute(QStringLiteral("PRAGMA cache_size=-256"));
    return true;
}

bool Initialize()
{
    return Initialize(DataFolders::OfApplication());
}

bool Initialize(const DataFolders &folders)
{
    gDE = IsDBExisting(QStringLiteral("DE"), folders);
    gEN = IsDBExisting(QStringLiteral("EN"), folders);

    const App *app = App::Instance();
    gSelectedLanguage = ChooseEdition(app ? app->LongVersion() : QString());

    bool loaded = false;
    if ((gEN && fw::Text::Equals(gSelectedLanguage, QStringLiteral("EN")))
        || (gDE && fw::Text::Equals(gSelectedLanguage, QStringLiteral("DE")))) {
        loaded = LoadDB(gSelectedLanguage, folders);
        if (loaded)
            loaded = LoadWL(gSelectedLanguage, folders);
    }

    ServiceSettings::Load();
    gUL_Baseform = std::make_unique<UL_Baseform>();
    gUL_Sachgebiete = std::make_unique<UL_Sachgebiete>();
    gUL_Synonyms = std::make_unique<UL_Synonyms>();
    gUL_Thesaurus = std::make_unique<UL_Thesaurus>();
    gWordNet = std::make_unique<WordNetSocket>();

    return loaded;
}

void Terminate()
{
    if (!App::InstanceDBLoaded())
        return;
    if (gWordDB) {
        gWordDB->Close();
        gWordDB.reset();
    }
    // Released without yielding: a search thread that got a slice here would
    // find the connection gone and the tables half released.
    gGroupDict = {};
    gWordGroupsDict = {};
}

} // namespace DIC
