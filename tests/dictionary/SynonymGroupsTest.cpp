#include "DictionaryFixture.h"
#include "support/Fifo.h"

namespace dictionary_test {
namespace {

const QString kCorrupted = QStringLiteral("Selected word list file is corrupted!");

class SynonymGroups : public DictionaryTest
{
protected:
    bool load(const GroupFile &file)
    {
        file.writeTo(appPath(QStringLiteral("DIC_WL_DE.tdb")));
        return DIC::LoadWL(QStringLiteral("DE"), dataFolders());
    }
};

TEST_F(SynonymGroups, ReadsGroupsAndEachWordsKeys)
{
    GroupFile file;
    file.int32(4)
        .group(10, {0, 2})
        .group(-3, {})     // no members
        .group(11, {2, 1})
        .group(10, {1, 2}) // the later record replaces the earlier one
        .int64(0)
        .int32(4)
        .word({})
        .word({10, 11})
        .word({-3, 10, 11})
        .int16(-2) // a negative count: no groups
        .int32(0x7a7a7a7a); // trailing bytes are not read

    EXPECT_TRUE(load(file));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();

    EXPECT_EQ(DIC::gGroupDict.size(), 3);
    EXPECT_EQ(DIC::gGroupDict.value(10), QList<qint32>({1, 2}));
    EXPECT_EQ(DIC::gGroupDict.value(11), QList<qint32>({2, 1}));
    EXPECT_TRUE(DIC::gGroupDict.contains(-3));
    EXPECT_TRUE(DIC::gGroupDict.value(-3).isEmpty());

    ASSERT_EQ(DIC::gWordGroupsDict.size(), 4);
    EXPECT_TRUE(DIC::gWordGroupsDict.at(0).isEmpty());
    EXPECT_EQ(DIC::gWordGroupsDict.at(1), QList<qint32>({10, 11}));
    EXPECT_EQ(DIC::gWordGroupsDict.at(2), QList<qint32>({-3, 10, 11}));
    EXPECT_TRUE(DIC::gWordGroupsDict.at(3).isEmpty());
}

// The edition data number their groups 0, 1, 2 ...; keys that leave one out,
// come again or lie beyond the count are groups all the same.
TEST_F(SynonymGroups, GroupsNumberedInOrderAndOthers)
{
    GroupFile file;
    file.int32(5)
        .group(0, {0})
        .group(1, {0, 1})
        .group(3, {})     // 2 left out
        .group(1, {2})    // replaces the earlier 1
        .group(7, {1, 2}) // beyond the count
        .int64(0)
        .int32(3)
        .word({0, 1})
        .word({7})
        .word({3, 1, 7});

    EXPECT_TRUE(load(file));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
    EXPECT_EQ(DIC::gGroupDict.size(), 4);
    QList<qint32> keys = DIC::gGroupDict.keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, QList<qint32>({0, 1, 3, 7}));
    EXPECT_EQ(DIC::gGroupDict.value(0), QList<qint32>({0}));
    EXPECT_EQ(DIC::gGroupDict.value(1), QList<qint32>({2}));
    EXPECT_TRUE(DIC::gGroupDict.contains(3));
    EXPECT_TRUE(DIC::gGroupDict.value(3).isEmpty());
    EXPECT_EQ(DIC::gGroupDict.value(7), QList<qint32>({1, 2}));
    for (const qint32 missing : {2, 4, 5, -1, 8})
        EXPECT_FALSE(DIC::gGroupDict.contains(missing)) << missing;
    EXPECT_TRUE(DIC::gGroupDict.value(2).isEmpty());
    EXPECT_EQ(DIC::gWordGroupsDict.at(2), QList<qint32>({3, 1, 7}));
}

// Most words of an edition belong to no group: the keys of the few that do
// must land on exactly their words, the first and the last included.
TEST_F(SynonymGroups, ManyWordsInFewGroups)
{
    constexpr qint32 kWords = 200000;
    const QList<qint32> inBoth = {0, 99999, kWords - 1};
    GroupFile file;
    file.int32(2).group(1, inBoth).group(2, {kWords - 1, 99999}).int64(0).int32(kWords);
    for (qint32 w = 0; w < kWords; ++w) {
        if (w == 0)
            file.word({1});
        else if (w == 99999 || w == kWords - 1)
            file.word({2, 1});
        else
            file.word({});
    }

    ASSERT_TRUE(load(file));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
    ASSERT_EQ(DIC::gWordGroupsDict.size(), kWords);
    EXPECT_EQ(DIC::gWordGroupsDict.at(0), QList<qint32>({1}));
    EXPECT_TRUE(DIC::gWordGroupsDict.at(1).isEmpty());
    EXPECT_TRUE(DIC::gWordGroupsDict.at(99998).isEmpty());
    EXPECT_EQ(DIC::gWordGroupsDict.at(99999), QList<qint32>({2, 1}));
    EXPECT_TRUE(DIC::gWordGroupsDict.at(100000).isEmpty());
    EXPECT_EQ(DIC::gWordGroupsDict.at(kWords - 1), QList<qint32>({2, 1}));
    EXPECT_TRUE(DIC::gWordGroupsDict.value(kWords).isEmpty());
    EXPECT_TRUE(DIC::gWordGroupsDict.value(-1).isEmpty());
    EXPECT_EQ(DIC::gGroupDict.value(1), inBoth);
    EXPECT_EQ(DIC::gGroupDict.value(2), QList<qint32>({kWords - 1, 99999}));

    qsizetype keys = 0;
    for (qint32 w = 0; w < kWords; ++w)
        keys += DIC::gWordGroupsDict.at(w).size();
    EXPECT_EQ(keys, 5);
}

// The synonym search holds a word's keys and a group's members across its
// yields, while the program may end and release the tables.
TEST_F(SynonymGroups, HeldKeysAndMembersOutliveTheTables)
{
    ASSERT_TRUE(load(GroupFile().int32(2).group(1, {0, 1}).group(2, {1}).int64(0).int32(2).word({1}).word({1, 2})));
    const DIC::NumberRun keys = DIC::gWordGroupsDict.at(1);
    const DIC::NumberRun members = DIC::gGroupDict.value(1);

    DIC::gGroupDict = {};
    DIC::gWordGroupsDict = {};
    ASSERT_TRUE(load(GroupFile().int32(1).group(9, {5, 5, 5}).int64(0).int32(6).word({9}).word({9}).word({})
                         .word({}).word({}).word({9})));

    EXPECT_EQ(keys, QList<qint32>({1, 2}));
    EXPECT_EQ(members, QList<qint32>({0, 1}));
}

struct DamagedFile
{
    const char *name;
    GroupFile file;
    QStringList messages;
    bool result;
};

// A failed check asks the program to quit, and the reading stops at the
// next record: the checks on its way still speak, once each.
TEST_F(SynonymGroups, DamagedFilesGiveTheirMessagesInOrder)
{
    auto notEnough = [](const char *numbers) {
        return kCorrupted + QStringLiteral(" Not enough words. (") + QLatin1String(numbers) + QLatin1Char(')');
    };
    const QString badGroups = kCorrupted + QStringLiteral(" Bad group definitions.");
    const QString wrongReference = kCorrupted + QStringLiteral(" Wrong group reference.");

    const DamagedFile cases[] = {
        {"empty tables", GroupFile().int32(0).int64(0).int32(0), {notEnough("0 vs. -1")}, true},
        {"largest member is W - 1",
         GroupFile().int32(1).group(1, {0, 2}).int64(0).int32(3).word({1}).word({}).word({1}), {}, true},
        {"member above W - 1",
         GroupFile().int32(2).group(1, {7, 0}).group(2, {3}).int64(0).int32(5).word({1}).word({}).word({}).word({2})
             .word({}),
         {notEnough("7 vs. 4")}, false},
        {"negative members do not raise the maximum",
         GroupFile().int32(1).group(1, {-5, -1}).int64(0).int32(0), {notEnough("0 vs. -1")}, true},
        {"marker not 0", GroupFile().int32(1).group(1, {0}).int64(1).int32(1).word({1}), {badGroups}, false},
        {"key of no group, in two words",
         GroupFile().int32(1).group(1, {0, 1}).int64(0).int32(2).word({1, 99}).word({98}),
         {wrongReference}, false},
        {"two keys of no group in one word", GroupFile().int32(1).group(1, {0}).int64(0).int32(1).word({97, 98}),
         {wrongReference}, false},
        {"a key left out of the numbering",
         GroupFile().int32(2).group(0, {0}).group(2, {0}).int64(0).int32(1).word({1, 0}), {wrongReference},
         false},
        {"a key of no group in every word",
         [] {
             GroupFile file;
             file.int32(0).int64(0).int32(100000);
             for (int w = 0; w < 100000; ++w)
                 file.word({7});
             return file;
         }(),
         {wrongReference}, false},
        {"every check before the words fails, in file order",
         GroupFile().int32(1).group(1, {3}).int64(-1).int32(1).word({5}), {badGroups, notEnough("3 vs. 0")}, false},
        {"truncated in a group", GroupFile().int32(2).group(1, {0}).int32(2).int16(3).int32(0), {kCorrupted}, false},
        {"truncated before the marker", GroupFile().int32(1).group(1, {0}).int32(0), {kCorrupted}, false},
        {"truncated in the words",
         GroupFile().int32(1).group(1, {0, 1}).int64(0).int32(3).word({1}).int16(1), {kCorrupted}, false},
        {"word count beyond the file", GroupFile().int32(0).int64(0).int32(0x7fffffff), {kCorrupted}, false},
        {"a negative word count", GroupFile().int32(0).int64(0).int32(-1954224110), {kCorrupted}, false},
        {"a negative group count", GroupFile().int32(-3).int64(0).int32(0), {kCorrupted}, false},
        {"a failed check ends the reading before the damage is reached",
         GroupFile().int32(1).group(1, {9}).int64(0).int32(2).word({}), {notEnough("9 vs. 1")}, false},
        {"empty file", GroupFile(), {kCorrupted}, false},
    };
    for (const DamagedFile &c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        Recorder().messages.clear();
        EXPECT_EQ(load(c.file), c.result);
        EXPECT_EQ(errors(), c.messages) << errors().join(u'|').toStdString();
    }
}

TEST_F(SynonymGroups, NothingIsReadOnceTheProgramIsQuitting)
{
    app().Quit(0);
    GroupFile file;
    file.int32(1).group(1, {0}).int64(0).int32(1).word({1});
    EXPECT_FALSE(load(file));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
    EXPECT_TRUE(DIC::gGroupDict.isEmpty());
    EXPECT_TRUE(DIC::gWordGroupsDict.isEmpty());
}

// A FIFO in place of the file would hold the start-up before any window.
TEST_F(SynonymGroups, AFileThatIsNoRegularFileCannotBeOpened)
{
    const Fifo fifo(appPath(QStringLiteral("DIC_WL_DE.tdb")));
    ASSERT_TRUE(fifo.Created());
    EXPECT_FALSE(DIC::LoadWL(QStringLiteral("DE"), dataFolders()));
    EXPECT_EQ(errors(), QStringList(QStringLiteral("Can't open the selected word list file.")));
}

TEST_F(SynonymGroups, WhatWasReadBeforeTheDamageStays)
{
    GroupFile file;
    file.int32(3).group(1, {0}).group(2, {1}).int32(3).int16(2).int32(0);
    EXPECT_FALSE(load(file));
    EXPECT_EQ(DIC::gGroupDict.keys().size(), 2);
    EXPECT_EQ(DIC::gGroupDict.value(2), QList<qint32>({1}));
}

TEST_F(SynonymGroups, WrongReferencesAreStillStored)
{
    GroupFile file;
    file.int32(1).group(1, {0}).int64(0).int32(1).word({1, 42});
    EXPECT_TRUE(load(file));
    EXPECT_EQ(DIC::gWordGroupsDict.value(0), QList<qint32>({1, 42}));
}

TEST_F(SynonymGroups, MissingOrUnreadableFile)
{
    EXPECT_FALSE(DIC::LoadWL(QStringLiteral("DE"), dataFolders()));
    EXPECT_EQ(errors(), QStringList({QStringLiteral("Can't locate the selected word list file.")}));

    Recorder().messages.clear();
    QDir().mkpath(resourcePath(QStringLiteral("DIC_WL_DE.tdb")));
    EXPECT_FALSE(DIC::LoadWL(QStringLiteral("DE"), dataFolders()));
    EXPECT_EQ(errors(), QStringList({QStringLiteral("Can't open the selected word list file.")}));
}

TEST_F(SynonymGroups, TheFileBesideTheApplicationComesFirst)
{
    GroupFile().int32(1).group(5, {0}).int64(0).int32(1).word({5}).writeTo(resourcePath(QStringLiteral("DIC_WL_DE.tdb")));
    ASSERT_TRUE(DIC::LoadWL(QStringLiteral("DE"), dataFolders()));
    EXPECT_TRUE(DIC::gGroupDict.contains(5));

    ASSERT_TRUE(load(GroupFile().int32(1).group(6, {0}).int64(0).int32(1).word({6})));
    EXPECT_FALSE(DIC::gGroupDict.contains(5));
    EXPECT_TRUE(DIC::gGroupDict.contains(6));
    EXPECT_TRUE(errors().isEmpty());
}

} // namespace
} // namespace dictionary_test
