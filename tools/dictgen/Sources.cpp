#include "Sources.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace dictgen {

namespace {

// Calls `handle` with every line of the UTF-8 file.
template<typename Handler>
bool forEachLine(const QString &path, Handler handle)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "dictgen: cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line))
        handle(line);
    return true;
}

} // namespace

bool ReadWordList(const QString &path, EditionData &data)
{
    return forEachLine(path, [&](const QString &line) { data.addWord(line); });
}

bool ReadOpenThesaurus(const QString &path, EditionData &data)
{
    return forEachLine(path, [&](const QString &line) {
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            return;
        data.addGroup(line.split(QLatin1Char(';')));
    });
}

// A synset line: offset, lexicographer file, synset type, the word count in
// two hexadecimal digits, then each word followed by its lexical id. The
// licence at the top of the file is indented by two blanks.
bool ReadWordNetData(const QString &path, EditionData &data)
{
    return forEachLine(path, [&](const QString &line) {
        if (line.startsWith(QLatin1Char(' ')))
            return;
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 4)
            return;
        bool ok = false;
        const int wordCount = fields.at(3).toInt(&ok, 16);
        if (!ok)
            return;
        QStringList lemmas;
        for (int i = 0; i < wordCount && 4 + 2 * i < fields.size(); ++i) {
            QString lemma = fields.at(4 + 2 * i);
            lemma.replace(QLatin1Char('_'), QLatin1Char(' '));
            lemmas.append(lemma);
        }
        data.addGroup(lemmas);
    });
}

} // namespace dictgen
