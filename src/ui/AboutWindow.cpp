#include "AboutWindow.h"

#include "MainMenu.h"
#include "Pictures.h"
#include "SingleWindow.h"
#include "core/App.h"
#include "core/TT.h"
#include "framework/Desktop.h"

#include <QFont>
#include <QLabel>
#include <QMenu>

AboutWindow *AboutWindow::Instance()
{
    return SingleWindow<AboutWindow>();
}

namespace {

QLabel *makeText(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                 int pointSize, bool multiLine)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // The fields were measured for type of 72 dots per inch, a point to a
    // pixel; at the desktop's 96 their last line would be cut off.
    QFont font = label->font();
    font.setPixelSize(pointSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(multiLine);
    return label;
}

} // namespace

AboutWindow::AboutWindow()
    : QDialog(nullptr)
    , m_iconCanvas(new QLabel(this))
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(TT::LIC_AboutApp());
    setFixedSize(400, 470);
    setModal(true);
    // Closing ends the box; the next About command builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    m_iconCanvas->setObjectName(QStringLiteral("IconCanvas"));
    m_iconCanvas->setGeometry(136, 14, 128, 128);
    m_iconCanvas->setFocusPolicy(Qt::NoFocus);
    // Without its picture file the box simply shows no icon.
    m_iconCanvas->setPixmap(Pictures::VOIconML128w());

    m_versionInfo = makeText(this, QStringLiteral("VersionInfo"), QStringLiteral("Vocabularista"),
                             QRect(50, 154, 300, 20), 14, false);
    // Qt breaks lines at LF, the program's texts at CR.
    QString copyright = TT::LIC_CopyrightInfo();
    copyright.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_copyrightInfo = makeText(this, QStringLiteral("CopyrightInfo"), copyright,
                               QRect(20, 186, 360, 37), 10, true);

    // The box shows the main menu on a right click and takes its shortcuts.
    MainMenu::Instance()->AttachTo(*this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { MainMenu::Instance()->Popup()->exec(mapToGlobal(at)); });

    Open();
}

QPoint AboutWindow::CentredOn(const QRect &screen, const QSize &window)
{
    const double left = screen.left() + (screen.width() - window.width()) / 2.0;
    const double top = screen.top() + (screen.height() - window.height()) / 2.0;
    return QPoint(int(left), int(top));
}

void AboutWindow::Open()
{
    m_iconCanvas->setPixmap(Pictures::EditionIcon());

    // The content area is placed, as the box's Left and Top describe it.
    setGeometry(QRect(CentredOn(fw::Desktop::ScreenGeometry(), size()), size()));

    if (const App *app = App::Instance())
        m_versionInfo->setText(app->LongVersion());
}
