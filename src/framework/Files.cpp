#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>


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

std::unique_ptr<BinaryStream> FolderItem::OpenAsBinaryFile() const
{
    if (!IsValid() || IsDirectory())
        return nullptr;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return std::make_unique<BinaryStream>(file.readAll());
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

template<typename T>
T BinaryStream::read()
{
    if (m_position + qint64(sizeof(T)) > m_data.size())
        throw EndOfFileError();
    const char *bytes = m_data.constData() + m_position;
    m_position += sizeof(T);
    return m_littleEndian ? qFromLittleEndian<T>(bytes) : qFromBigEndian<T>(bytes);
}

qint16 BinaryStream::ReadInt16()
{
    return read<qint16>();
}

qint32 BinaryStream::ReadInt32()
{
    return read<qint32>();
}

qint64 BinaryStream::ReadInt64()
{
    return read<qint64>();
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
