#include "framework/Files.h"
#include "support/Fifo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fw::BinaryStream;
using fw::FolderItem;

namespace {

QByteArray bytes(std::initializer_list<unsigned char> values)
{
    QByteArray data;
    for (unsigned char value : values)
        data.append(char(value));
    return data;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(BinaryStreamTest, ReadsSignedBigEndianIntegersOfEachWidth)
{
    BinaryStream stream(bytes({0x00, 0x01, 0xFF, 0xFE,                         // 16-bit: 1, -2
                               0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFF, // 32-bit
                               0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, // 64-bit: 2^32
                               0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(stream.ReadInt16(), 1);
    EXPECT_EQ(stream.ReadInt16(), -2);
    EXPECT_EQ(stream.ReadInt32(), 0x12345678);
    EXPECT_EQ(stream.ReadInt32(), -1);
    EXPECT_EQ(stream.ReadInt64(), Q_INT64_C(0x100000000));
    EXPECT_EQ(stream.ReadInt64(), std::numeric_limits<qint64>::min());
    EXPECT_TRUE(stream.EndOfFile());
}

TEST(BinaryStreamTest, LittleEndianSwitchAppliesToFollowingReads)
{
    BinaryStream stream(bytes({0x01, 0x00, 0x01, 0x00}));
    stream.SetLittleEndian(true);
    EXPECT_EQ(stream.ReadInt16(), 1);
    stream.SetLittleEndian(false);
    EXPECT_EQ(stream.ReadInt16(), 0x0100);
}

TEST(BinaryStreamTest, ReadPastTheEndThrowsAndConsumesNothing)
{
    BinaryStream stream(bytes({0x00, 0x00, 0x00, 0x07, 0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(stream.ReadInt32(), 7);
    EXPECT_THROW(stream.ReadInt32(), fw::EndOfFileError);
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_THROW(stream.ReadInt64(), fw::EndOfFileError);
    EXPECT_EQ(stream.ReadInt16(), qint16(0xAABB));
    EXPECT_THROW(stream.ReadInt16(), fw::EndOfFileError);

    BinaryStream empty{QByteArray()};
    EXPECT_TRUE(empty.EndOfFile());
    EXPECT_THROW(empty.ReadInt16(), fw::EndOfFileError);
}

TEST(FolderItemTest, NavigatesChildrenAndParents)
{
    QTemporaryDir dir;
    const FolderItem folder(dir.path());
    ASSERT_TRUE(folder.Exists());
    EXPECT_TRUE(folder.IsDirectory());

    const FolderItem file = folder.Child(QStringLiteral("data.tdb"));
    EXPECT_EQ(file.Name(), QStringLiteral("data.tdb"));
    EXPECT_FALSE(file.Exists());
    writeFile(file.Path(), "x");
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.IsDirectory());
    EXPECT_EQ(file.Parent().Path(), folder.Path());

    EXPECT_FALSE(FolderItem().IsValid());
    EXPECT_FALSE(FolderItem().Exists());
    EXPECT_FALSE(FolderItem().Child(QStringLiteral("a")).IsValid());
    EXPECT_FALSE(FolderItem(QStringLiteral("/")).Parent().IsValid());
}

// The preferences file is published by this rename: one made meanwhile by
// another instance must survive it.
TEST(FolderItemTest, RenameWithoutReplacingLeavesAnExistingTargetAlone)
{
    QTemporaryDir dir;
    const FolderItem folder(dir.path());
    const FolderItem source = folder.Child(QStringLiteral("made.part"));
    const FolderItem target = folder.Child(QStringLiteral("made"));
    writeFile(source.Path(), "mine");
    writeFile(target.Path(), "theirs");

    bool targetExists = false;
    EXPECT_FALSE(source.RenameWithoutReplacing(target, &targetExists));
    EXPECT_TRUE(targetExists);
    EXPECT_EQ(target.ReadRegularFile(), QByteArray("theirs"));
    EXPECT_EQ(source.ReadRegularFile(), QByteArray("mine"));

    QFile::remove(target.Path());
    EXPECT_TRUE(source.RenameWithoutReplacing(target, &targetExists));
    EXPECT_FALSE(targetExists);
    EXPECT_EQ(target.ReadRegularFile(), QByteArray("mine"));
    EXPECT_FALSE(source.Exists());
}

// A link is followed to what it finally names, whether that exists or not.
TEST(FolderItemTest, LinkTargetFollowsLinksEvenDanglingOnes)
{
    QTemporaryDir dir;
    const FolderItem folder(dir.path());
    const FolderItem missing = folder.Child(QStringLiteral("missing"));
    const FolderItem link = folder.Child(QStringLiteral("link"));
    const FolderItem linkToLink = folder.Child(QStringLiteral("linkToLink"));
    const FolderItem loop = folder.Child(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(QStringLiteral("missing"), link.Path()));
    ASSERT_TRUE(QFile::link(link.Path(), linkToLink.Path()));
    ASSERT_TRUE(QFile::link(QStringLiteral("loop"), loop.Path()));

    EXPECT_EQ(link.LinkTarget().Path(), missing.Path());
    EXPECT_EQ(linkToLink.LinkTarget().Path(), missing.Path());
    EXPECT_EQ(missing.LinkTarget().Path(), missing.Path());
    EXPECT_EQ(loop.LinkTarget().Path(), loop.Path());
}

TEST(FolderItemTest, OpenAsBinaryFileReadsTheWholeFileOrGivesNothing)
{
    QTemporaryDir dir;
    const FolderItem folder(dir.path());
    const FolderItem file = folder.Child(QStringLiteral("groups.tdb"));
    writeFile(file.Path(), bytes({0x00, 0x00, 0x00, 0x02, 0xFF, 0xFF}));

    const std::unique_ptr<BinaryStream> stream = file.OpenAsBinaryFile();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Length(), 6);
    EXPECT_EQ(stream->ReadInt32(), 2);
    EXPECT_EQ(stream->ReadInt16(), -1);
    stream->Close();
    EXPECT_THROW(stream->ReadInt16(), fw::EndOfFileError);

    EXPECT_FALSE(folder.Child(QStringLiteral("missing")).OpenAsBinaryFile());
    EXPECT_FALSE(folder.OpenAsBinaryFile());
    EXPECT_FALSE(FolderItem().OpenAsBinaryFile());
}

// A FIFO or a device would block the reading or never end it: only regular
// files open, also through a link; nothing waits.
TEST(FolderItemTest, OnlyRegularFilesOpen)
{
    QTemporaryDir dir;
    const FolderItem folder(dir.path());
    const FolderItem fifo = folder.Child(QStringLiteral("fifo.tdb"));
    const Fifo pipe(fifo.Path());
    ASSERT_TRUE(pipe.Created());
    const FolderItem regular = folder.Child(QStringLiteral("regular.tdb"));
    writeFile(regular.Path(), bytes({0x00, 0x01}));
    const FolderItem link = folder.Child(QStringLiteral("link.tdb"));
    ASSERT_TRUE(QFile::link(regular.Path(), link.Path()));

    const struct
    {
        FolderItem item;
        bool opens;
    } cases[] = {
        {fifo, false},
        {FolderItem(QStringLiteral("/dev/zero")), false},
        {folder, false},
        {regular, true},
        {link, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.Path().toStdString());
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(bool(c.item.OpenAsBinaryFile()), c.opens);
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(c.item.IsRegularFile(), c.opens);
        EXPECT_TRUE(c.item.Exists());
    }
}

TEST(FolderItemTest, ApplicationAndResourceFoldersFollowTheExecutable)
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    EXPECT_EQ(FolderItem::ExecutableFile().Path(), executable.absoluteFilePath());
    EXPECT_EQ(FolderItem::ApplicationFolder().Path(), executable.absolutePath());
    EXPECT_EQ(FolderItem::ResourceFolder().Path(),
              QDir::cleanPath(executable.absolutePath() + QStringLiteral("/../Resources")));
}

TEST(FolderItemTest, PreferencesFolderIsCreatedUnderTheConfigHome)
{
    EXPECT_EQ(FolderItem::HomeFolder().Path(), QDir::homePath());

    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    const FolderItem preferences = FolderItem::PreferencesFolder();
    EXPECT_EQ(preferences.Path(), home.path() + QStringLiteral("/.config"));
    EXPECT_TRUE(preferences.IsDirectory());

    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/xdg")).toLocal8Bit());
    EXPECT_EQ(FolderItem::PreferencesFolder().Path(), home.path() + QStringLiteral("/xdg"));
    EXPECT_TRUE(FolderItem::PreferencesFolder().IsDirectory());
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", oldHome);
}
