#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    for (const char *name : {"DIC_DB_DE.tdb", "DIC_WL_DE.tdb", "DIC_DB_EN.tdb", "DIC_WL_EN.tdb"}) {
        QFile file(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
    }
    return 0;
}
