#pragma once

// The German edition set up as the program sets it up, for the tests and
// benchmarks that search its real data.

#include "core/App.h"
#include "dictionary/DIC.h"
#include "framework/Files.h"
#include "framework/Text.h"
#include "sources/SSC.h"

#include <QString>

// The spell checker started on German, as the program starts it for the
// German edition.
inline void StartGermanSpellChecker(App &app)
{
    SSC::Initialize();
    SSC::SetLanguage(QStringLiteral("de"));
    app.gSSCLanguage = QStringLiteral("de");
}

// The German edition's data loaded from the folder, German collation and the
// German spell checker; false when the data cannot be loaded.
inline bool LoadGermanEdition(App &app, const QString &dataFolder)
{
    DIC::gSelectedLanguage = QStringLiteral("DE");
    const fw::FolderItem folder(dataFolder);
    const DIC::DataFolders folders{folder, folder};
    if (!DIC::LoadDB(QStringLiteral("DE"), folders) || !DIC::LoadWL(QStringLiteral("DE"), folders))
        return false;
    app.gDBLoaded = true;
    fw::Text::SetCollationLanguage(QStringLiteral("de"));
    StartGermanSpellChecker(app);
    return true;
}
