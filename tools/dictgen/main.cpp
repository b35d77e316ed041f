// Builds the edition data files from the Debian word lists and thesauri:
//   dictgen <output folder>
#include "EditionWriter.h"
#include "Sources.h"

#include <QDir>
#include <QString>

#include <cstdio>

namespace {

const QString kWordNet = QStringLiteral("/usr/share/wordnet/");

bool writeGerman(const QString &folder)
{
    dictgen::EditionData data;
    return dictgen::ReadWordList(QStringLiteral("/usr/share/dict/ngerman"), data)
           && dictgen::ReadOpenThesaurus(QStringLiteral("/usr/share/openthesaurus-de/openthesaurus.txt"), data)
           && dictgen::WriteEdition(data, folder, QStringLiteral("DE"));
}

bool writeEnglish(const QString &folder)
{
    dictgen::EditionData data;
    if (!dictgen::ReadWordList(QStringLiteral("/usr/share/dict/american-english"), data))
        return false;
    for (const char *part : {"data.noun", "data.verb", "data.adj", "data.adv"}) {
        if (!dictgen::ReadWordNetData(kWordNet + QLatin1String(part), data))
            return false;
    }
    return dictgen::WriteEdition(data, folder, QStringLiteral("EN"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dictgen <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "dictgen: cannot create %s\n", argv[1]);
        return 1;
    }
    return writeGerman(folder) && writeEnglish(folder) ? 0 : 1;
}
