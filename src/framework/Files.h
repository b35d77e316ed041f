#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fw {

class BinaryStream;

// A file or folder by path, existing or not.
class FolderItem
{
public:
    FolderItem() = default;
    explicit FolderItem(const QString &path);

    QString Path() const;
    QString Name() const;
    bool IsValid() const; // false for the empty item
    bool Exists() const;
    bool IsDirectory() const;
    // A plain file (also through a symbolic link): no folder, FIFO or device.
    bool IsRegularFile() const;
    FolderItem Child(const QString &name) const;
    FolderItem Parent() const;
    // What a symbolic link finally points to, whether that exists or not;
    // the item itself when it is no link (or the links go round in a loop).
    FolderItem LinkTarget() const;

    // Gives the file the target's name unless something already bears it,
    // in one step that no other process can come between. False when the
    // file was not renamed; `targetExists` then says whether that was why.
    bool RenameWithoutReplacing(const FolderItem &target, bool *targetExists = nullptr) const;

    // The whole content of the file; nothing when it cannot be opened or is
    // no regular file (a FIFO or a device would never end the reading).
    std::optional<QByteArray> ReadRegularFile() const;
    // Opens the file for reading; nullptr when it cannot be opened or is no
    // regular file.
    std::unique_ptr<BinaryStream> OpenAsBinaryFile() const;

    // The folder that holds the executable.
    static FolderItem ApplicationFolder();
    static FolderItem ExecutableFile();
    // The executable's parent's parent's child "Resources".
    static FolderItem ResourceFolder();
    static FolderItem HomeFolder();
    // The per-user configuration folder (~/.config), created when missing.
    static FolderItem PreferencesFolder();

private:
    QString m_path;
};

class EndOfFileError : public std::runtime_error
{
public:
    EndOfFileError() : std::runtime_error("read past the end of the file") {}
};

// Reads integers from a whole file held in memory. Big-endian unless set
// otherwise; a read past the end throws EndOfFileError. The reads are inline:
// files of hundreds of thousands of entries are read an integer at a time.
class BinaryStream
{
public:
    explicit BinaryStream(QByteArray data);

    void SetLittleEndian(bool littleEndian);
    qint16 ReadInt16() { return read<qint16>(); }
    qint32 ReadInt32() { return read<qint32>(); }
    qint64 ReadInt64() { return read<qint64>(); }
    bool EndOfFile() const;
    qint64 Position() const;
    qint64 Length() const;
    void Close();

private:
    template<typename T>
    T read()
    {
        if (m_position + qint64(sizeof(T)) > m_data.size())
            throw EndOfFileError();
        const char *bytes = m_data.constData() + m_position;
        m_position += sizeof(T);
        return m_littleEndian ? qFromLittleEndian<T>(bytes) : qFromBigEndian<T>(bytes);
    }

    QByteArray m_data;
    qint64 m_position = 0;
    bool m_littleEndian = false;
};

} // namespace fw
