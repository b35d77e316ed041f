#include "Pictures.h"

#include "dictionary/DIC.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <optional>

namespace Pictures {

namespace {

struct Kind
{
    QSize size;
    bool whiteTransparent;
};

// Icons are 168 to 170, title strips 171 to 173.
std::optional<Kind> kindOf(int resourceNumber)
{
    if (resourceNumber >= 168 && resourceNumber <= 170)
        return Kind{QSize(128, 128), true};
    if (resourceNumber >= 171 && resourceNumber <= 173)
        return Kind{QSize(300, 16), false};
    return std::nullopt;
}

// The artwork lies on white, as a picture resource does; an icon then has
// every pure white pixel made transparent, so that it shows what lies
// behind it.
QPixmap render(const fw::FolderItem &file, const Kind &kind)
{
    const std::optional<QByteArray> svg = file.ReadRegularFile();
    if (!svg)
        return {};
    QSvgRenderer renderer(*svg);
    if (!renderer.isValid())
        return {};
    QImage image(kind.size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    if (kind.whiteTransparent) {
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == qRgb(255, 255, 255))
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return QPixmap::fromImage(image);
}

Cache &programPictures()
{
    static Cache cache({fw::FolderItem::ApplicationFolder(), DIC::GetResourceFolder()});
    // The pictures go while the application that made them still stands.
    static const bool releaseRegistered = [] {
        qAddPostRoutine([] { cache = Cache({}); });
        return true;
    }();
    Q_UNUSED(releaseRegistered);
    return cache;
}

} // namespace

Cache::Cache(QList<fw::FolderItem> folders)
    : m_folders(std::move(folders))
{
}

QString Cache::FileName(int resourceNumber)
{
    return QStringLiteral("Picture%1.svg").arg(resourceNumber);
}

QPixmap Cache::Picture(int resourceNumber)
{
    const QPixmap cached = m_slots.value(resourceNumber);
    if (!cached.isNull())
        return cached;
    const std::optional<Kind> kind = kindOf(resourceNumber);
    if (!kind)
        return {};
    for (const fw::FolderItem &folder : std::as_const(m_folders)) {
        const fw::FolderItem file = folder.Child(FileName(resourceNumber));
        if (!file.Exists())
            continue;
        const QPixmap picture = render(file, *kind);
        if (!picture.isNull())
            m_slots.insert(resourceNumber, picture);
        return picture;
    }
    return {};
}

QPixmap VOIconML128w() { return programPictures().Picture(168); }
QPixmap VOIconDE128w() { return programPictures().Picture(169); }
QPixmap VOIconEN128w() { return programPictures().Picture(170); }
QPixmap EditionIcon()
{
    if (DIC::IsDE())
        return VOIconDE128w();
    if (DIC::IsEN())
        return VOIconEN128w();
    return VOIconML128w();
}

QPixmap WinTitle() { return programPictures().Picture(171); }
QPixmap WinTitleDE() { return programPictures().Picture(172); }
QPixmap WinTitleEN() { return programPictures().Picture(173); }

} // namespace Pictures
