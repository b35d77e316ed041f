#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

FolderItem::FolderItem(const QString &path)
    : m_path(path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
{
}

QString FolderItem::Path() const
{
    return m_path;
}

QString FolderItem::Name() const
{
    return QFileInfo(m_path).fileName();
}

bool FolderItem::IsValid() const
{
    return !m_path.isEmpty();
}

bool FolderItem::Exists() const
{
    return IsValid() && QFileInfo::exists(m_path);
}

bool FolderItem::IsDirectory() const
{
    return IsValid() && QFileInfo(m_path).isDir();
}

FolderItem FolderItem::Child(const QString &name) const
{
    if (!IsValid())
        return {};
    return FolderItem(QDir(m_path).filePath(name));
}

FolderItem FolderItem::Parent() const
{
    if (!IsValid() || QDir(m_path).isRoot())
        return {};
    return FolderItem(QFileInfo(m_path).absolutePath());
}

// Only a regular file is read: opening a FIFO would wait for a writer, and a
// device may never end. Not blocking while opening, and checking what was
// opened rather than the name, leaves no moment in which to swap the file.
std::optional<QByteArray> FolderItem::ReadRegularFile() const
{
    if (!IsValid())
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return file.readAll();
}

std::unique_ptr<BinaryStream> FolderItem::OpenAsBinaryFile() const
{
    std::optional<QByteArray> content = ReadRegularFile();
    if (!content)
        return nullptr;
    return std::make_unique<BinaryStream>(std::move(*content));
}

FolderItem FolderItem::LinkTarget() const
{
    // The system's own limit on the links it follows in one path.
    constexpr int MaximumLinks = 40;
    QString path = m_path;
    for (int links = 0; links < MaximumLinks; ++links) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return FolderItem(path);
        path = info.symLinkTarget();
    }
    return *this;
}

bool FolderItem::RenameWithoutReplacing(const FolderItem &target, bool *targetExists) const
{
    if (targetExists)
        *targetExists = false;
    if (!IsValid() || !target.IsValid())
        return false;
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(target.m_path);
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without that kind of rename: a hard link is just as
        // exclusive, and the old name then goes.
        rc = ::link(from.constData(), to.constData());
        if (rc == 0)
            ::unlink(from.constData());
    }
    if (rc != 0 && errno == EEXIST && targetExists)
        *targetExists = true;
    return rc == 0;
}

bool FolderItem::IsRegularFile() const
{
    return IsValid() && QFileInfo(m_path).isFile();
}

FolderItem FolderItem::ApplicationFolder()
{
    return ExecutableFile().Parent();
}

FolderItem FolderItem::ExecutableFile()
{
    return FolderItem(QCoreApplication::applicationFilePath());
}

FolderItem FolderItem::ResourceFolder()
{
    return ApplicationFolder().Parent().Child(QStringLiteral("Resources"));
}

FolderItem FolderItem::HomeFolder()
{
    return FolderItem(QDir::homePath());
}

FolderItem FolderItem::PreferencesFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(path);
    return FolderItem(path);
}

BinaryStream::BinaryStream(QByteArray data)
    : m_data(std::move(data))
{
}

void BinaryStream::SetLittleEndian(bool littleEndian)
{
    m_littleEndian = littleEndian;
}

bool BinaryStream::EndOfFile() const
{
    return m_position >= m_data.size();
}

qint64 BinaryStream::Position() const
{
    return m_position;
}

qint64 BinaryStream::Length() const
{
    return m_data.size();
}

void BinaryStream::Close()
{
    m_data.clear();
    m_position = 0;
}

} // namespace fw
