#include "DIC.h"

#include "core/App.h"
#include "core/PMDebug.h"
#include "framework/Thread.h"

#include <algorithm>
#include <exception>

namespace DIC {

namespace {

QString corrupted()
{
    return QStringLiteral("Selected word list file is corrupted!");
}

// Reads the group records and the word records into the two tables; a read
// past the end throws. A failed check is reported, which asks the program to
// quit; the checks on the way still speak, but once the program is quitting
// no further record is read (false: the tables are incomplete), so a file
// damaged in every entry costs one message, not one per entry.
bool readGroupFile(fw::BinaryStream &stream)
{
    gGroupDict = {};
    gWordGroupsDict = {};
    qint32 max = 0;

    const qint32 groupCount = stream.ReadInt32();
    for (qint32 g = 0; g < groupCount; ++g) {
        if (App::InstanceIsQuitting())
            return false;
        const qint32 key = stream.ReadInt32();
        const qint16 memberCount = stream.ReadInt16();
        QList<qint32> members;
        if (memberCount > 0)
            members.reserve(memberCount);
        for (qint16 i = 0; i < memberCount; ++i) {
            const qint32 word = stream.ReadInt32();
            members.append(word);
            if (word > max)
                max = word;
            fw::Yield();
        }
        gGroupDict.insert(key, members);
        fw::Yield();
    }

    if (stream.ReadInt64() != 0)
        PMDebug::Error(corrupted() + QStringLiteral(" Bad group definitions."));

    const qint32 wordCount = stream.ReadInt32();
    if (qint64(wordCount) - 1 < max) {
        PMDebug::Error(corrupted() + QStringLiteral(" Not enough words. (") + QString::number(max)
                       + QStringLiteral(" vs. ") + QString::number(qint64(wordCount) - 1) + QLatin1Char(')'));
    }

    // A damaged count must not reserve more than the file can hold: each
    // word record takes at least two bytes.
    const qint64 roomLeft = (stream.Length() - stream.Position()) / 2;
    gWordGroupsDict.reserve(gWordGroupsDict.size() + std::clamp<qint64>(wordCount, 0, roomLeft));
    for (qint32 w = 0; w < wordCount; ++w) {
        if (App::InstanceIsQuitting())
            return false;
        const qint16 groupsOfWord = stream.ReadInt16();
        QList<qint32> keys;
        if (groupsOfWord > 0) {
            keys.reserve(groupsOfWord);
            for (qint16 j = 0; j < groupsOfWord; ++j) {
                if (App::InstanceIsQuitting())
                    return false;
                const qint32 key = stream.ReadInt32();
                if (!gGroupDict.contains(key))
                    PMDebug::Error(corrupted() + QStringLiteral(" Wrong group reference."));
                keys.append(key);
                fw::Yield();
            }
        }
        gWordGroupsDict.append(keys);
        fw::Yield();
    }
    return true;
}

} // namespace

bool LoadWL(const QString &language, const DataFolders &folders)
{
    const fw::FolderItem file = folders.Find(DataFolders::GroupFileName(language));
    if (!file.Exists()) {
        PMDebug::Error(QStringLiteral("Can't locate the selected word list file."));
        return false;
    }

    const std::unique_ptr<fw::BinaryStream> stream = file.OpenAsBinaryFile();
    if (!stream) {
        PMDebug::Error(QStringLiteral("Can't open the selected word list file."));
        return false;
    }
    stream->SetLittleEndian(false);

    try {
        if (!readGroupFile(*stream))
            return false;
    } catch (const std::exception &) {
        // What was read so far stays in the tables.
        PMDebug::Error(corrupted());
        return false;
    }
    stream->Close();
    return true;
}

} // namespace DIC
