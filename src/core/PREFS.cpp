#include "PREFS.h"

#include "App.h"
#include "PMDebug.h"
#include "framework/Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

namespace PREFS {

namespace {

constexpr QStringView kSqlDateTimeFormat = u"yyyy-MM-dd HH:mm:ss";

QString withDatabaseMessage(const QString &text)
{
    const QString message = gPrefsDB ? gPrefsDB->ErrorMessage()
                                     : QStringLiteral("no preferences database");
    return text + message + QLatin1Char(')');
}

bool databaseFailed()
{
    return !gPrefsDB || gPrefsDB->Error();
}

// Initialize has reported why the database has no connection; a call that
// reported it again would add a second box for the same fault.
bool failedToConnect()
{
    return gPrefsDB && !gPrefsDB->IsConnected();
}

std::unique_ptr<fw::RecordSet> selectByName(const QString &name)
{
    if (!gPrefsDB)
        return nullptr;
    return gPrefsDB->SQLSelect(QStringLiteral("SELECT * FROM preferences WHERE pName = ") + fw::SQLStringLiteral(name));
}

QString valueText(const QVariant &value)
{
    switch (KindOf(value)) {
    case KindNone:
        return {};
    case KindDate:
        return value.toDateTime().toString(kSqlDateTimeFormat);
    default:
        return value.toString();
    }
}

QVariant dateFromSql(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, kSqlDateTimeFormat);
    if (!date.isValid())
        date = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    // A text that is no date is as good as no value.
    return date.isValid() ? QVariant(date) : QVariant();
}

// Inserts a preferences row and commits even when the insert failed, so that
// whatever the transaction holds is not left open; false when the commit failed.
bool insertThenCommit(const fw::DatabaseRecord &record, const QString &insertFailure,
                      const QString &commitFailure)
{
    gPrefsDB->InsertRecord(QStringLiteral("preferences"), record);
    if (gPrefsDB->Error())
        PMDebug::Error(withDatabaseMessage(insertFailure));
    gPrefsDB->Commit();
    if (gPrefsDB->Error()) {
        PMDebug::Error(withDatabaseMessage(commitFailure));
        return false;
    }
    return true;
}

QString longVersion()
{
    const fw::Application *const app = fw::Application::Instance();
    return app ? app->LongVersion() : QString();
}

// The steps of CreatePrefFile; false when one failed and ended it (a
// creation row that Store could not write does not).
bool createPrefFile()
{
    fw::DatabaseRecord record;
    const QDateTime now = QDateTime::currentDateTime();

    if (!gPrefsDB || !gPrefsDB->CreateDatabaseFile()) {
        PMDebug::Error(QStringLiteral("Can't create the database file!"));
        return false;
    }
    if (!gPrefsDB->Connect()) {
        PMDebug::Error(withDatabaseMessage(QStringLiteral("Can't connect to the new database! (")));
        return false;
    }
    gPrefsDB->SQLExecute(QStringLiteral(
        "CREATE TABLE preferences(pName varchar primary key, pType Integer, pValue varchar)"));
    if (gPrefsDB->Error()) {
        PMDebug::Error(withDatabaseMessage(QStringLiteral("Can't create the preferences table! (")));
        return false;
    }
    gPrefsDB->SQLExecute(QStringLiteral("CREATE INDEX fastpref ON preferences (pName)"));
    if (gPrefsDB->Error()) {
        PMDebug::Error(withDatabaseMessage(QStringLiteral("Can't create the preferences index (")));
        return false;
    }

    record.Column(QStringLiteral("pName"), QStringLiteral("DB_Creation_Date"));
    record.Column(QStringLiteral("pValue"), now.toString(kSqlDateTimeFormat));
    record.IntegerColumn(QStringLiteral("pType"), KindDate);
    if (!insertThenCommit(record, QStringLiteral("Can't write first pref value. DB can't create the entry! ("),
                          QStringLiteral("Can't write first pref value. Error after commit! (")))
        return false;

    Store(QStringLiteral("DB_Creation_AppVersion"), longVersion());
    Store(QStringLiteral("DB_Creation_AppBuild"), BuildDate());
    return true;
}

QString partFileSuffix()
{
    return QStringLiteral(".%1-%2.part")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

bool processRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// A start that was ended while it made the file leaves its part file (and
// SQLite's journal of it) behind. Those of processes that still run belong
// to a start under way and stay.
void removeLeftovers(const fw::FolderItem &file)
{
    const QDir folder(file.Parent().Path());
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.Name()) + QStringLiteral(R"(\.(\d+)-[0-9a-f]{8}\.part(-journal)?)")));
    const QStringList candidates = folder.entryList({file.Name() + QStringLiteral(".*.part*")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        const QRegularExpressionMatch match = leftover.match(name);
        if (match.hasMatch() && !processRuns(match.captured(1).toLongLong()))
            QFile::remove(folder.filePath(name));
    }
}

// Instances started at the same moment must each find either no file or a
// complete one. So the file is made under a name of this process's own, and
// takes its real name, if that is still free, only once it is complete; an
// instance that comes second uses the file of the first.
void createShared(const fw::FolderItem &file)
{
    const fw::FolderItem part(file.Path() + partFileSuffix());
    gPrefsDB->SetDatabaseFile(part.Path());
    const bool complete = createPrefFile();
    gPrefsDB->Close();
    bool madeByAnother = false;
    const bool published = complete && part.RenameWithoutReplacing(file, &madeByAnother);
    if (!published) {
        QFile::remove(part.Path());
        QFile::remove(part.Path() + QStringLiteral("-journal"));
    }
    gPrefsDB->SetDatabaseFile(file.Path());
    if (!complete)
        return;
    if (!published && !madeByAnother) {
        PMDebug::Error(QStringLiteral("Can't create the database file!"));
        return;
    }
    if (!gPrefsDB->Connect())
        PMDebug::Error(withDatabaseMessage(QStringLiteral("Can't connect to the new database! (")));
}

} // namespace

void Initialize()
{
    Initialize(fw::FolderItem::ApplicationFolder(), fw::FolderItem::PreferencesFolder());
}

void Initialize(const fw::FolderItem &applicationFolder, const fw::FolderItem &preferencesFolder)
{
    const QString fileName = gAppName + QStringLiteral(".pref");
    fw::FolderItem file = applicationFolder.Child(fileName);
    if (!file.Exists())
        file = preferencesFolder.Child(fileName);
    // A link to a file not made yet gets it made where it points, as other
    // programs do; the link stays.
    file = file.LinkTarget();
    removeLeftovers(file);

    gPrefsDB = std::make_unique<fw::SQLiteDatabase>();
    gPrefsDB->SetDatabaseFile(file.Path());
    if (file.Exists()) {
        if (!gPrefsDB->Connect())
            PMDebug::Error(withDatabaseMessage(QStringLiteral("DB connection error! (")));
    } else {
        createShared(file);
    }
}

void CreatePrefFile()
{
    createPrefFile();
}

QVariant Retrieve(const QString &name)
{
    if (failedToConnect())
        return {};
    const std::unique_ptr<fw::RecordSet> rows = selectByName(name);
    if (databaseFailed() || !rows) {
        PMDebug::Error(withDatabaseMessage(QStringLiteral("Can't retrieve preferences value. (")));
        return {};
    }
    const int count = rows->RecordCount();
    if (count == 0)
        return {};
    if (count > 1) {
        PMDebug::Error(QStringLiteral("Can't retrieve preferences value. The name isn't unique."));
        return {};
    }

    rows->MoveFirst();
    const qint64 kind = rows->IntegerField(QStringLiteral("pType"));
    const QString text = rows->Field(QStringLiteral("pValue"));
    switch (kind) {
    case KindNone:
        return {};
    case KindInteger:
    case KindLong:
    case KindDouble:
        return fw::Text::Val(text);
    case KindDate:
        return dateFromSql(text);
    case KindText:
        return text;
    case KindBoolean:
        return fw::Text::Equals(text, QStringLiteral("true"));
    case KindObject:
        PMDebug::Error(QStringLiteral("Can't retrieve preferences value. Type object isn't supported."));
        return {};
    case KindColor:
        PMDebug::Error(QStringLiteral("Can't retrieve preferences value. Type color isn't supported."));
        return {};
    default:
        PMDebug::Error(QStringLiteral("Can't retrieve preferences value. Unsupported and unknown type."));
        return {};
    }
}

void Store(const QString &name, const QVariant &value)
{
    if (failedToConnect())
        return;
    const int kind = KindOf(value);
    const std::unique_ptr<fw::RecordSet> rows = selectByName(name);
    if (databaseFailed() || !rows) {
        PMDebug::Error(withDatabaseMessage(QStringLiteral("Can't store preferences value. (")));
        return;
    }

    const int count = rows->RecordCount();
    if (count == 0) {
        fw::DatabaseRecord record;
        record.Column(QStringLiteral("pName"), name);
        record.Column(QStringLiteral("pValue"), valueText(value));
        record.IntegerColumn(QStringLiteral("pType"), kind);
        insertThenCommit(record, QStringLiteral("Can't store preferences value. DB can't create the entry! ("),
                         QStringLiteral("Can't store preferences value. Error after commit! ("));
    } else if (count == 1) {
        rows->MoveFirst();
        rows->Edit();
        rows->SetField(QStringLiteral("pValue"), valueText(value));
        rows->SetIntegerField(QStringLiteral("pType"), kind);
        rows->Update();
        // A failed update must not pass as success because the commit after
        // it went through.
        const bool updateFailed = gPrefsDB->Error();
        const QString updateMessage = gPrefsDB->ErrorMessage();
        gPrefsDB->Commit();
        if (updateFailed) {
            PMDebug::Error(QStringLiteral("Can't store preferences value. Error during update. (")
                           + updateMessage + QLatin1Char(')'));
        } else if (gPrefsDB->Error()) {
            PMDebug::Error(withDatabaseMessage(
                QStringLiteral("Can't store preferences value. Error during update. (")));
        }
    } else {
        PMDebug::Error(QStringLiteral("Can't store preferences value. The name isn't unique."));
    }
}

int KindOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return KindNone;
    case QMetaType::Bool:
        return KindBoolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return KindInteger;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return KindLong;
    case QMetaType::Float:
    case QMetaType::Double:
        return KindDouble;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return KindDate;
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
        return KindText;
    case QMetaType::QColor:
        return KindColor;
    default:
        return KindObject;
    }
}

} // namespace PREFS
