#include "DIC.h"

#include "core/App.h"
#include "core/PMDebug.h"
#include "framework/Thread.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace DIC {

namespace {

QString corrupted()
{
    return QStringLiteral("Selected word list file is corrupted!");
}

// Yields on every few hundredth entry: the loops have hundreds of thousands
// of entries, and reading the clock on each would cost more than the reading.
class EntryYield
{
public:
    void operator()()
    {
        if (++m_entries % kEntriesPerYield == 0)
            fw::Yield();
    }

private:
    static constexpr unsigned kEntriesPerYield = 256;
    unsigned m_entries = 0;
};

// A count of records. One below zero counts nothing that a file could hold:
// the file is damaged, as when it ends early, and it is reported as such
// rather than with a count that makes no sense.
qint32 readCount(fw::BinaryStream &stream)
{
    const qint32 count = stream.ReadInt32();
    if (count < 0)
        throw std::range_error("negative record count");
    return count;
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
    EntryYield yield;

    // Damaged counts must not reserve more than the file can hold: a group
    // record takes at least six bytes, a word record two, a key four.
    const auto bytesLeft = [&stream] { return stream.Length() - stream.Position(); };

    const qint32 groupCount = readCount(stream);
    gGroupDict.reserveGroups(std::clamp<qint64>(groupCount, 0, bytesLeft() / 6));
    for (qint32 g = 0; g < groupCount; ++g) {
        if (App::InstanceIsQuitting())
            return false;
        const qint32 key = stream.ReadInt32();
        const qint16 memberCount = stream.ReadInt16();
        for (qint16 i = 0; i < memberCount; ++i) {
            const qint32 word = stream.ReadInt32();
            gGroupDict.appendMember(word);
            if (word > max)
                max = word;
            yield();
        }
        gGroupDict.endGroup(key);
        yield();
    }
    gGroupDict.squeeze();

    if (stream.ReadInt64() != 0)
        PMDebug::Error(corrupted() + QStringLiteral(" Bad group definitions."));

    const qint32 wordCount = readCount(stream);
    if (qint64(wordCount) - 1 < max) {
        PMDebug::Error(corrupted() + QStringLiteral(" Not enough words. (") + QString::number(max)
                       + QStringLiteral(" vs. ") + QString::number(qint64(wordCount) - 1) + QLatin1Char(')'));
    }

    // The words' records fill the rest of a sound file, so what is left
    // after their counts is the room of their keys.
    const qint64 words = std::clamp<qint64>(wordCount, 0, bytesLeft() / 2);
    gWordGroupsDict.reserve(words, (bytesLeft() - 2 * words) / 4);
    for (qint32 w = 0; w < wordCount; ++w) {
        if (App::InstanceIsQuitting())
            return false;
        const qint16 groupsOfWord = stream.ReadInt16();
        for (qint16 j = 0; j < groupsOfWord; ++j) {
            if (App::InstanceIsQuitting())
                return false;
            const qint32 key = stream.ReadInt32();
            if (!gGroupDict.contains(key))
                PMDebug::Error(corrupted() + QStringLiteral(" Wrong group reference."));
            gWordGroupsDict.appendKey(key);
            yield();
        }
        gWordGroupsDict.endWord();
        yield();
    }
    gWordGroupsDict.squeeze();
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
