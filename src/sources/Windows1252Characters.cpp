#include "Windows1252Characters.h"

#include "framework/Text.h"

#include <QByteArray>
#include <QString>

const std::array<QChar, 256> &Windows1252Characters()
{
    static const std::array<QChar, 256> table = [] {
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = fw::Text::FromWindows1252(all);
        std::array<QChar, 256> characters{};
        for (int i = 0; i < 256 && i < text.size(); ++i)
            characters[size_t(i)] = text.at(i);
        return characters;
    }();
    return table;
}
