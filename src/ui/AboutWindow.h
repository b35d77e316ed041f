#pragma once

#include <QDialog>

class QLabel;

// The About box: icon, long version text and the maker notice.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    // The open About box, or a new one.
    static AboutWindow *Instance();

    QLabel *IconCanvas() const { return m_iconCanvas; }
    QLabel *VersionInfo() const { return m_versionInfo; }
    QLabel *CopyrightInfo() const { return m_copyrightInfo; }

    // Where a window of this size opens centred on a screen: its content's
    // top left corner.
    static QPoint CentredOn(const QRect &screen, const QSize &window);

private:
    AboutWindow();
    template<typename W> friend W *SingleWindow();

    // Runs once, when the box is built: the edition's icon, the position,
    // the version text.
    void Open();

    QLabel *m_iconCanvas;
    QLabel *m_versionInfo;
    QLabel *m_copyrightInfo;
};
