#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

// A folder of small Hunspell dictionaries written by the test, so that
// checks and suggestions are fast and their answers known.
class TestDictionaries
{
public:
    // `words` in UTF-8; written in the dictionary's own encoding.
    void Add(const QString &name, std::initializer_list<QString> words,
             const QByteArray &encoding = "UTF-8")
    {
        Add(name, QStringList(words), encoding);
    }

    void Add(const QString &name, const QStringList &words, const QByteArray &encoding = "UTF-8")
    {
        QByteArray aff = "SET " + encoding + "\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\n";
        QByteArray dic = QByteArray::number(qsizetype(words.size())) + "\n";
        for (const QString &word : words)
            dic += (encoding == "UTF-8" ? word.toUtf8() : word.toLatin1()) + "\n";
        write(name + ".aff", aff);
        write(name + ".dic", dic);
    }

    // Files that are there but empty, as an interrupted install leaves them.
    void AddEmpty(const QString &name)
    {
        write(name + ".aff", {});
        write(name + ".dic", {});
    }

    std::string Folder() const { return m_dir.path().toStdString(); }

private:
    void write(const QString &fileName, const QByteArray &content)
    {
        QFile file(QDir(m_dir.path()).filePath(fileName));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    QTemporaryDir m_dir;
};
